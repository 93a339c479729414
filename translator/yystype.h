#pragma once
// The value of a scanner token or grammar symbol. A text is a fresh block (translator/texts.h)
// owned by the value until an action hands it on or frees it.
#include <cstdint>
#include <cstdlib>

namespace impkwx {

struct IngredientInfo {
  char* fName;
  char* fPrepMethod;
};

// An ingredient line that a layout splits in code (a Meal-Master entry, a comma-delimited ING
// record): its texts, each may be none, and the column it stood in (CRecipe::kAcross, ...). A
// value owns its block and texts until the grammar takes them.
struct CIngredientEntry {
  char* fAmount;
  char* fRangeEnd;  // the second amount of a range such as 1-2
  char* fMeasure;
  char* fName;
  char* fPreparation;
  int32_t fColumn;
};

inline void FreeIngredientEntry(CIngredientEntry* entry) {
  if (entry == nullptr) return;
  std::free(entry->fAmount);
  std::free(entry->fRangeEnd);
  std::free(entry->fMeasure);
  std::free(entry->fName);
  std::free(entry->fPreparation);
  std::free(entry);
}

union CTokenValue {
  int32_t type;  // a header token: which layout a recipe was found in
  int32_t number;
  float real;
  char* text;
  IngredientInfo ingredientInfo;
  CIngredientEntry* entry;
};

}  // namespace impkwx
