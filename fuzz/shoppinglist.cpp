// A shopping-list file (.SL) as read from a disk, then written back and read again. A count
// line that is no number raises the reader's own error, which the program shows as a message.
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "planning/shopfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::planning::ShoppingListData list;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (kb::planning::ParseShoppingList(text, list) != kb::planning::ShopReadStatus::Ok) return 0;
  } catch (const kb::planning::EShopListNumberError&) {
    return 0;
  }
  // What was read is written so that it reads back.
  kb::planning::ShoppingListData again;
  if (kb::planning::ParseShoppingList(kb::planning::FormatShoppingList(list), again) != kb::planning::ShopReadStatus::Ok)
    __builtin_trap();
  return 0;
}
