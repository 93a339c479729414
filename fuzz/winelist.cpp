// The wine list file (WINE.LST) as found in the program folder: every record read, one
// written and one removed.
#include "fuzz/fuzzsupport.h"
#include "planning/winefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = kb::fuzz::WriteInput("WINE.LST", data, size);
  kb::planning::TWineFile file;
  if (!file.Open(path)) return 0;
  kb::planning::TWineRecord wine;
  for (int number = 0; number < file.RecordCount(); ++number) file.ReadRecord(number, wine);
  file.WriteRecord(1, wine);
  if (file.RecordCount() > 2) file.RemoveRecord(file.RecordCount() - 1);
  file.Close();
  return 0;
}
