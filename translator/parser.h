#pragma once
// CParser: runs the grammar (parser.y) and is the sink through which the grammar's actions
// fill the recipe being translated. While scanning for headers no recipe is being filled and
// every setter only frees what it is given.
#include <cstdint>

#include "translator/texts.h"

namespace impkwx {

class CRecipe;
class CTranslator;

class CParser {
 public:
  explicit CParser(CTranslator* translator) : fTranslator(translator) {}

  // One grammar run over the translator's lexer: 0 accepted, 1 gave up.
  int FindRecipes();
  int TranslateRecipe(CRecipe* theRecipe);

  CTranslator* GetTranslator() const { return fTranslator; }
  CRecipe* GetCurrentRecipe() const { return fCurrentRecipe; }

  // Each takes ownership of the texts it is given.
  void AddCategory(char* theCategory);
  void AddIngredient(char* amount, char* measure, char* name, char* prepMethod);
  void AddNutritionLink(int32_t nutritionLink);
  void SetImportStatus(int16_t importError);
  void SetNotes(char* notes);
  void SetDirections(char* directions);
  void SetServingSize(uint16_t servingSize);
  void SetServingIdeas(char* servingIdeas);
  void SetSuggestedWine(char* wine);
  void SetPrepTime(uint16_t prepTime);
  void SetSource(char* source);
  void SetNutritionInfo(char* nutritionInfo);

  // Marks the start of an ingredient row of the source. The food links of the own export
  // are listed row by row, rows without content included; each link goes to the first line
  // that its row gave (a row that gave none takes no link).
  void BeginRow();
  // Ends the row begun last: the lines it gave stood in `column` (CRecipe::kAcross, ...).
  void EndRow(int32_t column);

  // The pending range text of the ingredient line being read ("(a to b)"), none between lines.
  CText fMeasureRange;

 private:
  static constexpr uint16_t kMaxRows = 256;

  int RunGrammar();

  CTranslator* fTranslator;
  CRecipe* fCurrentRecipe = nullptr;
  // Per source row: the recipe's line count when the row began; the links read so far.
  uint16_t fRowStart[kMaxRows] = {};
  uint16_t fRowCount = 0;
  uint16_t fLinkCount = 0;
  // The recipe's line count when the row being read began.
  uint16_t fCurrentRowStart = 0;
};

}  // namespace impkwx
