/*
 * Turns recipe lines into shopping rows and folds rows for the same ingredient together.
 * ConsolidateRows walks the list from the bottom, tests pairs with RowsMergeable and lets
 * MergeInto add the amounts. Rows hold amounts as text, so a merge parses them, goes through base
 * units and writes text again. The ReferenceUnitTable passed in keeps its entries between calls,
 * so earlier merges influence the unit of later sums.
 */
#include "planning/shopmerge.h"

#include <algorithm>
#include <utility>

#include "base/amount.h"
#include "base/text.h"
#include "engine/measures.h"
#include "printing/layout.h"

namespace kb::planning {
namespace {

// Index 0 is the entry for an unknown unit, so real measures run from 1 up to and including
// kMeasureCount.
const engine::MeasureRecord& Measure(int index) {
  const auto& table = engine::MeasureTable();
  if (index < 0 || index > engine::kMeasureCount) return table[0];
  return table[static_cast<size_t>(index)];
}

std::string& Cell(ShoppingRow& row, int col) {
  if (row.size() <= static_cast<size_t>(col)) row.resize(static_cast<size_t>(col) + 1);
  return row[static_cast<size_t>(col)];
}

const std::string& CellOf(const ShoppingRow& row, int col) {
  static const std::string empty;
  return static_cast<size_t>(col) < row.size() ? row[static_cast<size_t>(col)] : empty;
}

// Expects a pair that RowsMergeable accepted, so both units are known and of one kind. With 1 lb
// (454 g) below and 500 g above, the larger upper amount is offered; if the ingredient is new to
// the table, grams win and the row reads 954 grams.
void MergeInto(ShoppingRow& upper, ShoppingRow& lower, ReferenceUnitTable& units) {
  const int u = engine::FindUnit(CellOf(lower, kColUnit));
  const int v = engine::FindUnit(CellOf(upper, kColUnit));
  const double a = ToBaseAmount(ParseAmount(CellOf(lower, kColAmount)), u);
  const double b = ToBaseAmount(ParseAmount(CellOf(upper, kColAmount)), v);
  const int m = a > b ? units.ReferenceUnit(CellOf(lower, kColIngredient), u, a)
                      : units.ReferenceUnit(CellOf(upper, kColIngredient), v, b);
  Cell(upper, kColAmount) = ShoppingAmountText(FromBaseAmount(a, m) + FromBaseAmount(b, m));
  Cell(upper, kColUnit) = Measure(m).fullName;
  Cell(upper, kColNotes) = CellOf(upper, kColNotes) + "," + CellOf(lower, kColNotes);
  // The emptied ingredient cell is what marks this row for removal in ConsolidateRows.
  for (std::string& cell : lower) cell.clear();
}

}  // namespace

ReferenceUnitTable::Key ReferenceUnitTable::MakeKey(std::string_view name, int measure) {
  // A count measure is a kind of its own; the others are volumes (-1) or weights (-2).
  const int kind = engine::IsCountMeasure(measure) ? measure : (Measure(measure).volume ? -1 : -2);
  return {std::string(name), kind};
}

int ReferenceUnitTable::ReferenceUnit(std::string_view name, int measure, double baseAmount) {
  const auto found = entries_.find(MakeKey(name, measure));
  if (found == entries_.end()) {
    entries_.emplace(MakeKey(name, measure), TGreatest{baseAmount, static_cast<int16_t>(measure)});
    return measure;
  }
  if (found->second.amount > baseAmount) {
    found->second = TGreatest{baseAmount, static_cast<int16_t>(measure)};
    return measure;
  }
  return found->second.measure;
}

// The key also holds the kind, so a name alone needs a scan. It runs in key order, which puts a
// weight (-2) before a volume (-1).
const TGreatest* ReferenceUnitTable::Find(std::string_view name) const {
  for (const auto& [key, entry] : entries_)
    if (lstrcmpi(key.first, name) == 0) return &entry;
  return nullptr;
}

double ToBaseAmount(double amount, int measure) { return amount * Measure(measure).factor; }

double FromBaseAmount(double amount, int measure) {
  const double factor = Measure(measure).factor;
  return factor == 0 ? amount : amount / factor;
}

bool RowsMergeable(const ShoppingRow& lower, const ShoppingRow& upper) {
  if (lstrcmpi(CellOf(lower, kColIngredient), CellOf(upper, kColIngredient)) != 0) return false;
  const int u = engine::FindUnit(CellOf(lower, kColUnit));
  const int v = engine::FindUnit(CellOf(upper, kColUnit));
  // Two unknown units are refused even when their texts agree.
  if (u == 0 || v == 0) return false;
  if ((engine::IsCountMeasure(u) || engine::IsCountMeasure(v)) && u != v) return false;
  return Measure(u).volume == Measure(v).volume;
}

int ConsolidateRows(std::vector<ShoppingRow>& rows, int lastRow, ReferenceUnitTable& units) {
  // An empty list gives -1 here, and the loop below is skipped.
  lastRow = std::min(lastRow, static_cast<int>(rows.size()) - 1);
  int i = lastRow;
  int j = i - 1;
  // For the ingredients A, B, A, row 2 passes over row 1 and merges into row 0; then row 1 finds
  // no partner and the loop ends. A row that took in a lower one is itself tried later, so sums
  // travel upwards.
  while (i > 0) {
    ShoppingRow& lower = rows[static_cast<size_t>(i)];
    ShoppingRow& upper = rows[static_cast<size_t>(j)];
    if (RowsMergeable(lower, upper)) {
      MergeInto(upper, lower, units);
      --i;
      j = i - 1;
    } else if (j > 0) {
      --j;
    } else {
      --i;
      j = i - 1;
    }
  }

  int removed = 0;
  for (size_t row = 0; row < rows.size(); ++row) {
    if (CellOf(rows[row], kColIngredient).empty()) {
      ++removed;
      continue;
    }
    if (removed == 0) continue;
    ShoppingRow& from = rows[row];
    ShoppingRow& to = rows[row - static_cast<size_t>(removed)];
    to.resize(std::max(to.size(), from.size()));
    // Starting at column 1 leaves column 0 with the position instead of the moved row.
    for (size_t col = 1; col < from.size(); ++col) to[col] = std::move(from[col]);
  }
  rows.resize(rows.size() - static_cast<size_t>(removed));
  return removed;
}

void SortRows(std::vector<ShoppingRow>& rows, int column, int first, int last) {
  if (first < 0 || last >= static_cast<int>(rows.size()) || first >= last) return;
  const auto text = [&](int row) -> const std::string& { return CellOf(rows[static_cast<size_t>(row)], column); };
  int i = first;
  int j = last;
  // The pivot is a copy because the swaps below move the row it came from.
  const std::string pivot = text((first + last) / 2);
  do {
    while (lstrcmpi(text(i), pivot) < 0) ++i;
    while (lstrcmpi(text(j), pivot) > 0) --j;
    if (i <= j) {
      std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (first < j) SortRows(rows, column, first, j);
  if (i < last) SortRows(rows, column, i, last);
}

double ScaledRecipeAmount(double amount, int servings, int recipeServings) {
  if (recipeServings <= 0) return amount;
  return amount * servings / recipeServings;
}

double FoodItemAmount(double amount, bool perServing, int servings) {
  if (!perServing) return amount;
  return amount * (servings == 0 ? 1 : servings);
}

std::vector<ShoppingRow> RecipeRows(const engine::Recipe& recipe, int servings, const std::string& source,
                                    const StoreLocationLookup& lookup) {
  // With the recipe's own servings the scaling below leaves amounts as they are.
  if (servings == 0) servings = recipe.info.servings;
  const int count = std::min(engine::RecipeLineCount(recipe), static_cast<int>(recipe.lines.size()));
  std::vector<ShoppingRow> rows;
  rows.reserve(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const engine::IngredientLine& line = recipe.lines[static_cast<size_t>(k)];
    ShoppingRow row(kShoppingColumns);
    std::string store;
    // An empty lookup function is allowed; the store cell then stays blank.
    if (lookup && lookup(line.name, store)) row[kColStore] = store;
    row[kColAmount] = ShoppingAmountText(ScaledRecipeAmount(line.amount, servings, recipe.info.servings));
    row[kColUnit] = line.measure;
    row[kColIngredient] = line.name;
    row[kColNotes] = source;
    rows.push_back(std::move(row));
  }
  return rows;
}

// MergeInto parses this text again, so any rounding in it carries into the next sum.
std::string ShoppingAmountText(double amount) { return TrimStr(printing::AmountToText(amount, true)); }

}  // namespace kb::planning
