#pragma once
// What a shopping list decides, apart from its window: the rows a recipe or a food item turns
// into, the merging of rows that name the same ingredient into one row with the summed amount
// (expressed in the ingredient's reference unit, TGreatest), and sorting rows by a column.
// Rows are those of shopfile.h (column 4 the ingredient, 2 the amount, 3 the unit ...).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/compare.h"
#include "engine/recipe.h"
#include "planning/shopfile.h"

namespace kb::planning {

// The reference quantity of one ingredient while merging: an amount in the measure table's base
// units (millilitres or grams) and the measure it was offered in.
struct TGreatest {
  double amount = 0;
  int16_t measure = 0;
};

// One TGreatest per ingredient name and kind of measure (volume, weight, or one count measure),
// names looked up case-insensitively, so a weight never takes a volume as its reference; it
// lives as long as its window and is never cleared between merges.
class ReferenceUnitTable {
 public:
  // The measure the merged amount of `name` is shown in. A name met for the first time in that
  // kind keeps (baseAmount, measure); a smaller offer replaces the stored one; otherwise the
  // stored measure wins.
  int ReferenceUnit(std::string_view name, int measure, double baseAmount);
  // The entry of `name` of any kind (the first kind stored).
  const TGreatest* Find(std::string_view name) const;
  void Set(std::string_view name, TGreatest entry) { entries_[MakeKey(name, entry.measure)] = entry; }
  size_t Count() const { return entries_.size(); }

 private:
  using Key = std::pair<std::string, int>;
  static Key MakeKey(std::string_view name, int measure);
  struct KeyLess {
    bool operator()(const Key& a, const Key& b) const {
      const int order = lstrcmpi(a.first, b.first);
      return order != 0 ? order < 0 : a.second < b.second;
    }
  };
  std::map<Key, TGreatest, KeyLess> entries_;
};

// amount x the measure's factor.
double ToBaseAmount(double amount, int measure);
// amount / the measure's factor (a factor of 0 divides by 1).
double FromBaseAmount(double amount, int measure);

// Whether a row (lower) can merge into another (upper): same ingredient (a-z folded), both
// units known, count measures only with the very same measure, and measures of one kind.
bool RowsMergeable(const ShoppingRow& lower, const ShoppingRow& upper);

// Merges rows 0..lastRow: each row goes into the nearest row above it that it merges with, the
// merged row carrying the summed amount in the reference unit, that measure's full name and both
// rows' notes joined by ",". Then every row without an ingredient is removed (column 0 stays
// where it is; the others move up). Returns the number of rows removed.
int ConsolidateRows(std::vector<ShoppingRow>& rows, int lastRow, ReferenceUnitTable& units);

// Sorts rows first..last by the text of `column` in the one case-insensitive order (quicksort on
// the middle row: equal texts may change places).
void SortRows(std::vector<ShoppingRow>& rows, int column, int first, int last);

// Whether `adding` more rows fit on a list of `rowCount` rows.
constexpr bool WithinCapacity(int rowCount, int adding) { return rowCount + adding <= kShoppingCapacity; }

// A recipe line's amount for `servings` of a recipe made for `recipeServings`. A recipe that
// claims 0 servings gives its amounts unscaled.
double ScaledRecipeAmount(double amount, int servings, int recipeServings);
// A food item's amount for a meal of `servings` (0 counts as 1) when given per serving.
double FoodItemAmount(double amount, bool perServing, int servings);

// The store location of a food of the ingredient database; false when the name is not there.
using StoreLocationLookup = std::function<bool(const std::string& name, std::string& storeLocation)>;

// The rows the lines of a recipe add for `servings` (0: the recipe's own): amount, unit,
// ingredient, the store location of the food of that name and `source` in the notes.
std::vector<ShoppingRow> RecipeRows(const engine::Recipe& recipe, int servings, const std::string& source,
                                    const StoreLocationLookup& lookup);

// The amount as the grid shows it.
std::string ShoppingAmountText(double amount);

}  // namespace kb::planning
