#pragma once
// One translated recipe (CRecipe) and its ingredient lines (CIngredient), with the limits of
// the recipe manager's record: 10 categories, 100 lines, names of 42 and preparations of 20
// characters (a longer text continues on further lines). The grammar fills a recipe through
// CParser; the exports read it back.
#include <cstdint>
#include <optional>

#include "translator/texts.h"

namespace impkwx {

class CIngredient {
 public:
  // Takes the four texts (each may be none) and drops the plural "s" of the measure after an
  // amount of exactly one, when the measure is the plural of a known measure word.
  CIngredient(CText&& amount, CText&& measure, CText&& name, CText&& prepMethod);

  // The line's texts (none for a missing one); a line with a measure and a name but no
  // amount reads as amount "1".
  void GetIngredient(const char*& amount, const char*& measure, const char*& name,
                     const char*& prepMethod) const;
  // The amount's value: 1 1/2 gives 1.5, 1/2 gives 0.5, none gives 0.
  double GetAmount() const;

 private:
  void CorrectPlurals();

  CText fAmount;
  CText fMeasure;
  CText fName;
  CText fPrepMethod;
};

class CRecipe {
 public:
  static constexpr uint16_t kMaxCategories = 10;
  static constexpr uint16_t kMaxIngredients = 100;
  static constexpr size_t kMaxIngredientLength = 42;
  static constexpr size_t kMaxPrepMethodLength = 20;
  // Where a stored line stood in its source: across the whole width (a one-column line, a
  // section heading), or in the left or right column of a two-column ingredient list.
  static constexpr uint8_t kAcross = 0;
  static constexpr uint8_t kLeftColumn = 1;
  static constexpr uint8_t kRightColumn = 2;

  // `recipeName` stays owned by the recipe's marker.
  explicit CRecipe(const char* recipeName);
  // Back to a new recipe of that name: every text and line is freed.
  void Reset(const char* recipeName);

  // Each Add/Set takes ownership of the texts it is given (none allowed).
  void AddCategory(char* theCategory);
  void AddIngredient(char* amount, char* measure, char* name, char* prepMethod);
  void AddNutritionLink(int32_t nutritionLink);
  // The link of stored line `index` (counted from 0); nothing beyond the limit of lines.
  void SetNutritionLink(uint16_t index, int32_t nutritionLink);
  // Keeps the smallest non-zero code given.
  void SetImportStatus(int16_t importStatus);
  void SetNotes(char* notes) { fNotes.reset(notes); }
  void SetDirections(char* directions) { fDirections.reset(directions); }
  void SetServingIdeas(char* servingIdeas) { fServingIdeas.reset(servingIdeas); }
  void SetSuggestedWine(char* wine) { fSuggestedWine.reset(wine); }
  void SetSource(char* source) { fSource.reset(source); }
  void SetNutritionInfo(char* nutritionInfo) { fNutritionInfo.reset(nutritionInfo); }
  void SetServingSize(uint16_t servingSize) { fServingSize = servingSize; }
  void SetPrepTime(uint16_t prepTime) { fPrepTime = prepTime; }
  void SetIsTwoColumn(bool isTwoColumn) { fIsTwoColumn = isTwoColumn; }
  // The lines stored from `firstLine` on stood in `column`.
  void SetColumn(uint16_t firstLine, uint8_t column);
  // Once every line is stored: the order in which the lines are read back. Lines are stored
  // row by row; a two-column recipe reads section by section (the lines between two lines
  // across), the left column's lines, then the right column's.
  void ArrangeReadingOrder();

  // Texts are none when the recipe has none.
  const char* GetRecipeName() const { return fRecipeName; }
  const char* GetByLine() const { return fSource.get(); }
  const char* GetServingIdeas() const { return fServingIdeas.get(); }
  const char* GetSuggestedWine() const { return fSuggestedWine.get(); }
  const char* GetNutritionInfo() const { return fNutritionInfo.get(); }
  const char* GetDirections() const { return fDirections.get(); }
  const char* GetNotes() const { return fNotes.get(); }
  uint16_t GetServingSize() const { return fServingSize; }
  uint16_t GetPrepTime() const { return fPrepTime; }
  int16_t GetImportStatus() const { return fImportStatus; }
  bool IsTwoColumn() const { return fIsTwoColumn; }
  uint16_t GetIngredientCount() const { return fIngredientCount; }

  // False past the last category.
  bool GetCategory(uint16_t theCategoryNumber, const char*& theCategory) const;
  // Line `theIngredientNumber` in reading order (ArrangeReadingOrder); false past the last
  // line.
  bool GetIngredient(uint16_t theIngredientNumber, const char*& amount, const char*& measure,
                     const char*& name, const char*& prepMethod, int32_t& nutritionLink) const;

  // True for none, the empty text and a text of blanks only (a TAB is no blank here).
  static bool IsSpaces(const char* text);

 private:
  void StoreIngredient(CText&& amount, CText&& measure, CText&& name, CText&& prepMethod);

  uint16_t fPrepTime = 0;
  uint16_t fServingSize = 0;
  const char* fRecipeName;
  CText fSource;
  CText fDirections;
  CText fNotes;
  CText fServingIdeas;
  CText fSuggestedWine;
  CText fNutritionInfo;
  CText fCategories[kMaxCategories];
  std::optional<CIngredient> fIngredients[kMaxIngredients];
  int32_t fNutritionLinks[kMaxIngredients] = {};
  uint8_t fColumns[kMaxIngredients] = {};
  // Stored line of each line read back (two-column recipes only).
  uint8_t fReadingOrder[kMaxIngredients] = {};
  uint16_t fCategoryCount = 0;
  uint16_t fIngredientCount = 0;
  uint16_t fNutritionLinkCount = 0;
  int16_t fImportStatus = 0;
  bool fIsTwoColumn = false;
};

}  // namespace impkwx
