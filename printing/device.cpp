/*
 * Reads a picture's pixel size straight from its raw header bytes, answering 0 when they are
 * unusable.
 */
#include "device.h"

#include <cstdlib>

#include "base/bytes.h"

namespace kb::printing {

// BITMAPINFOHEADER: 0 size (uint32), 4 width (int32), 8 height (int32, negative = top-down).
int32_t DibWidth(const DibPicture& picture) {
  ByteReader reader(picture.info);
  reader.Skip(4);
  const int32_t width = reader.I32();
  return reader.ok() && width > 0 ? width : 0;
}

int32_t DibHeight(const DibPicture& picture) {
  ByteReader reader(picture.info);
  reader.Skip(8);
  const int32_t height = reader.I32();
  // INT32_MIN has no positive counterpart, so std::abs of it would be undefined.
  if (!reader.ok() || height == 0 || height == INT32_MIN) return 0;
  return std::abs(height);
}

}  // namespace kb::printing
