// The settings file (KETLBARD.DAT): its record and every lookup table read, the record written.
#include "engine/settings.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::engine::DecodeSettings(data, size);
  kb::fuzz::WriteInput("KETLBARD.DAT", data, size);
  if (kb::engine::ReadSettings()) {
    kb::Bytes table;
    for (int kind = 0; kind < kb::engine::kLookupKindCount; ++kind) kb::engine::ReadLookupTable(kind, table);
    kb::engine::WriteSettings();
  }
  kb::engine::CloseSettingsFile();
  return 0;
}
