/*
 * Both calls copy the input to a vector first, so the library can write its result straight over
 * the caller's buffer and a failed call can be undone from that copy.
 */
#include "compress.h"

#include <cstring>
#include <vector>

#include "platform/pkware.h"

namespace kb::engine {

bool CompressBlock(uint8_t* buffer, size_t length, size_t capacity, size_t& compressedLength) {
  const std::vector<uint8_t> input(buffer, buffer + length);
  const bool ok = platform::PkImplode(input, {buffer, capacity}, compressedLength);
  if (!ok) {
    // The library may have written part of its output before it failed; the copy puts the caller's
    // bytes back.
    std::memcpy(buffer, input.data(), length);
    compressedLength = 0;
  }
  return ok;
}

bool ExpandBlock(uint8_t* buffer, size_t storedLength, size_t capacity, size_t& expandedLength) {
  // An empty body expands to nothing: no compressed record is empty.
  expandedLength = 0;
  if (storedLength == 0) return false;
  const std::vector<uint8_t> input(buffer, buffer + storedLength);
  const bool ok = platform::PkExplode(input, {buffer, capacity}, expandedLength);
  if (!ok) {
    std::memcpy(buffer, input.data(), storedLength);
    expandedLength = 0;
  }
  return ok;
}

}  // namespace kb::engine
