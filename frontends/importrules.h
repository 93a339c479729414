#pragma once
// What the import decides, apart from its windows: how a foreign recipe's categories land on the
// target cookbook's table, how a title already in the cookbook is made unique, which translator
// statuses are listed as problems and what each status says, how notes get their line ends, and
// which open cookbook a listed recipe is opened from.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recipe.h"

namespace kb::engine {
class TCookbook;
class TMultFileControl;
}  // namespace kb::engine

namespace kb::frontends {

// The status the import adds for a recipe whose title had to be changed.
inline constexpr int16_t kErrorDuplicateRecipeName = 5019;
inline constexpr int16_t kFirstImportStatus = 5000;
inline constexpr int16_t kLastImportStatus = kErrorDuplicateRecipeName;

// The code the results list gives a recipe the cookbook could not store: this base plus the
// store's status (engine::kRecipeIoError ... kRecipeNoFreeBlocks).
inline constexpr int16_t kErrorNotStored = 5100;
int16_t NotStoredCode(int storeStatus);

// The status text of a code 5000..5019, or of a recipe not stored (what the store met); any other
// code gives "Message code # " and the number.
std::string ImportStatusText(int code);

// Whether a recipe's translator status puts it on the results list: any status but 0.
bool ShouldLogStatus(int16_t status);

// "Importing Recipe 3 of 7."
std::string ImportProgressText(int done, int count);

// Every CR not followed by LF gets an LF after it.
std::string ExpandLoneCRs(std::string_view text);

// The measure an imported ingredient line keeps: the text as delivered, cut to the line's
// measure field, except Meal-Master's "T" and "t", which only their case tells apart; they become
// "tbsp" and "tsp", so that nothing that compares measures without case can mix them up.
std::string ImportedMeasure(std::string_view measure);

// `title` when `taken` says it is free; otherwise the first of title2, title3, ... that is free,
// the title shortened so that it and the number take at most 60 characters.
std::string UniqueImportTitle(std::string_view title, const std::function<bool(std::string_view)>& taken);

// The category ids of a recipe whose categories are `names`: each name, leading blanks removed,
// is found among the cookbook's categories or added to them. Names that are empty, cannot be
// added (the table is full) or map to an id the recipe has already are left out, so the ids stay
// unique and the used ones come first.
engine::CategoryIds MapImportCategories(const std::vector<std::string>& names, engine::TCookbook& cookbook);

// The first open cookbook, in the registry's order, holding a recipe titled `title`.
struct ImportedRecipeLocation {
  engine::TCookbook* cookbook = nullptr;  // nullptr when no open cookbook holds it
  int number = 0;
  int position = 0;
};
ImportedRecipeLocation FindImportedRecipe(const engine::TMultFileControl& documents, std::string_view title);

}  // namespace kb::frontends
