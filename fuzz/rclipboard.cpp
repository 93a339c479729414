// The recipe clipboard's file (RCLIPBRD.DAT) as read from the program folder, then written back
// and read again.
#include <string_view>

#include "fuzz/fuzzsupport.h"
#include "shell/rclipdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::shell::TRClipboardData clipboard;
  clipboard.ReadText(std::string_view(reinterpret_cast<const char*>(data), size));
  // What was read is written so that it reads back.
  kb::shell::TRClipboardData again;
  again.ReadText(clipboard.Text());
  if (again.Entries.Count() != clipboard.Entries.Count() || again.CookbookCount() != clipboard.CookbookCount())
    __builtin_trap();
  return 0;
}
