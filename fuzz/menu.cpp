// A menu file (.MU) as read from a disk, then written back and read again.
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "planning/menufile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::planning::MenuData menu;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (kb::planning::ParseMenu(text, menu) != kb::planning::MenuReadStatus::Ok) return 0;
  // What was read is written so that it reads back.
  kb::planning::MenuData again;
  if (kb::planning::ParseMenu(kb::planning::FormatMenu(menu), again) != kb::planning::MenuReadStatus::Ok ||
      again.items.size() != menu.items.size())
    __builtin_trap();
  return 0;
}
