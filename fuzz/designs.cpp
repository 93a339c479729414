// The recipe designs file (KETLBARD.TPL): decoded, encoded with what it kept, decoded again.
#include <span>

#include "fuzz/fuzzsupport.h"
#include "printing/template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kb::Bytes rest;
  const auto designs = kb::printing::DecodeDesigns(std::span<const uint8_t>(data, size), &rest);
  const kb::Bytes encoded = kb::printing::EncodeDesigns(designs, rest);
  kb::printing::DecodeDesigns(encoded);
  return 0;
}
