// A file of an installation disk, expanded as the installer copies it.
#include "fuzz/fuzzsupport.h"
#include "platform/lzexpand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto source = kb::fuzz::WriteInput("FUZZ.EX_", data, size);
  kb::platform::IsCompressedFile(source);
  kb::platform::LZCopyFile(source, kb::fuzz::Folder() / "FUZZ.EXE");
  return 0;
}
