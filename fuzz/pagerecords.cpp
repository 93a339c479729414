// The page-record file of a print job (KETLBARD.MTF): its records read one after another.
#include "fuzz/fuzzsupport.h"
#include "printing/pagerecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::printing::PageRecordFile file;
  if (!file.Create(kb::fuzz::Folder() / "KETLBARD.MTF")) return 0;
  file.Append(kb::Bytes(data, data + size));
  int64_t position = 0;
  while (auto bytes = file.ReadAt(position)) {
    if (bytes->empty()) break;
    kb::printing::DecodePageRecord(bytes->data(), bytes->size());
    position += static_cast<int64_t>(bytes->size());
  }
  file.Close();
  return 0;
}
