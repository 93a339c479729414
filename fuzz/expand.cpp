// A compressed recipe record body: expanded in the record buffer as the cookbook reader does.
#include <cstring>
#include <vector>

#include "engine/compress.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kCapacity = 65536;
  if (size > kCapacity) return 0;
  std::vector<uint8_t> buffer(kCapacity);
  if (size > 0) std::memcpy(buffer.data(), data, size);
  size_t expanded = 0;
  kb::engine::ExpandBlock(buffer.data(), size, kCapacity, expanded);
  return 0;
}
