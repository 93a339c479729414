#pragma once
// Printing a shopping list: the items that are not ticked off, side by side in as many columns
// as the page holds, each a check line, the amount, the unit, the ingredient, the store location
// and the notes; under one heading per store location when the list is in store order (and then
// without a store column).
#include <string_view>
#include <vector>

#include "planning/shopfile.h"

namespace kb::printing {
class TXPrinter;
}

namespace kb::planning {

// Whether the rows not ticked off run in store-location order; ticked-off rows count for the
// order too (the last location seen, at most 80 characters, compared case-insensitively).
bool InStoreOrder(const std::vector<ShoppingRow>& rows);

// Prints the rows on `job` under `title` (once per copy).
void PrintShoppingList(printing::TXPrinter& job, std::string_view title, const std::vector<ShoppingRow>& rows);

// Makes "Include Shopping List" of the print dialog work: the job's list is a hidden shopping
// list that the printed recipes and food items go into, merged and printed after each copy.
void InstallJobShoppingList();

}  // namespace kb::planning
