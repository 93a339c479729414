/*
 * Runs the generated grammar over the translator's lexer and passes what its actions deliver on to
 * the current recipe. TranslateRecipe sets that recipe, clears the row and link counters, runs the
 * grammar and then has the recipe work out its reading order. BeginRow and EndRow enclose the
 * lines of one source row, and AddNutritionLink uses the recorded row starts to find a link's
 * line.
 */
#include "translator/parser.h"

#include <cstdlib>

#include "translator/parser.tab.h"
#include "translator/recipe.h"
#include "translator/translator.h"

namespace impkwx {

int CParser::RunGrammar() {
  // A Bison parser returns 1 for input it rejects and 2 when memory runs out; both come back as 1.
  return impkwx_yyparse(this, fTranslator->GetLexer()) == 0 ? 0 : 1;
}

int CParser::FindRecipes() {
  fCurrentRecipe = nullptr;
  return RunGrammar();
}

int CParser::TranslateRecipe(CRecipe* theRecipe) {
  fCurrentRecipe = theRecipe;
  fMeasureRange.reset();
  fRowCount = fLinkCount = fCurrentRowStart = 0;
  const int result = RunGrammar();
  // Done even after the grammar gave up, since the lines stored until then can still be read back.
  theRecipe->ArrangeReadingOrder();
  fMeasureRange.reset();
  fCurrentRecipe = nullptr;
  return result;
}

void CParser::AddCategory(char* theCategory) {
  if (fCurrentRecipe) fCurrentRecipe->AddCategory(theCategory);
  else std::free(theCategory);
}

void CParser::AddIngredient(char* amount, char* measure, char* name, char* prepMethod) {
  if (fCurrentRecipe) {
    fCurrentRecipe->AddIngredient(amount, measure, name, prepMethod);
    return;
  }
  std::free(amount);
  std::free(measure);
  std::free(name);
  std::free(prepMethod);
}

void CParser::BeginRow() {
  if (!fCurrentRecipe) return;
  fCurrentRowStart = fCurrentRecipe->GetIngredientCount();
  if (fRowCount < kMaxRows) fRowStart[fRowCount++] = fCurrentRowStart;
}

void CParser::EndRow(int32_t column) {
  // The range is tested before the cast: 256 would narrow to 0, which is kAcross.
  if (fCurrentRecipe && column >= CRecipe::kAcross && column <= CRecipe::kRightColumn)
    fCurrentRecipe->SetColumn(fCurrentRowStart, static_cast<uint8_t>(column));
}

void CParser::AddNutritionLink(int32_t nutritionLink) {
  if (!fCurrentRecipe) return;
  const uint16_t row = fLinkCount++;
  if (row >= fRowCount) {
    fCurrentRecipe->AddNutritionLink(nutritionLink);
    return;
  }
  const uint16_t rowEnd = row + 1 < fRowCount ? fRowStart[row + 1] : fCurrentRecipe->GetIngredientCount();
  if (fRowStart[row] < rowEnd) fCurrentRecipe->SetNutritionLink(fRowStart[row], nutritionLink);
}

void CParser::SetImportStatus(int16_t importError) {
  if (fCurrentRecipe) fCurrentRecipe->SetImportStatus(importError);
}

void CParser::SetNotes(char* notes) {
  if (fCurrentRecipe) fCurrentRecipe->SetNotes(notes);
  else std::free(notes);
}

void CParser::SetDirections(char* directions) {
  if (fCurrentRecipe) fCurrentRecipe->SetDirections(directions);
  else std::free(directions);
}

void CParser::SetServingSize(uint16_t servingSize) {
  if (fCurrentRecipe) fCurrentRecipe->SetServingSize(servingSize);
}

void CParser::SetServingIdeas(char* servingIdeas) {
  if (fCurrentRecipe) fCurrentRecipe->SetServingIdeas(servingIdeas);
  else std::free(servingIdeas);
}

void CParser::SetSuggestedWine(char* wine) {
  if (fCurrentRecipe) fCurrentRecipe->SetSuggestedWine(wine);
  else std::free(wine);
}

void CParser::SetPrepTime(uint16_t prepTime) {
  if (fCurrentRecipe) fCurrentRecipe->SetPrepTime(prepTime);
}

void CParser::SetSource(char* source) {
  if (fCurrentRecipe) fCurrentRecipe->SetSource(source);
  else std::free(source);
}

void CParser::SetNutritionInfo(char* nutritionInfo) {
  if (fCurrentRecipe) fCurrentRecipe->SetNutritionInfo(nutritionInfo);
  else std::free(nutritionInfo);
}

}  // namespace impkwx
