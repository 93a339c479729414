#pragma once
// Device-independent bitmaps as pictures are stored: a bitmap-information block (a 40-byte
// BITMAPINFOHEADER, then for BI_BITFIELDS three colour masks, then the colour table) and the
// pixel rows, bottom row first unless the height is negative.
//
// BITMAPINFOHEADER (little-endian):
//
// | offset | size | meaning                                                          |
// |--------|------|------------------------------------------------------------------|
// | 0      | 4    | size of this header (at least 40; the colour table follows it)    |
// | 4      | 4    | width in pixels                                                  |
// | 8      | 4    | height in pixels; negative: top row first                        |
// | 12     | 2    | planes (1)                                                       |
// | 14     | 2    | bits per pixel: 1, 4, 8 (colour table), 16, 24, 32               |
// | 16     | 4    | compression: 0 none, 1 run lengths (8 bits), 2 run lengths (4     |
// |        |      | bits), 3 bit fields (16 and 32 bits)                             |
// | 20     | 4    | size of the pixel data (may be 0)                                |
// | 24     | 8    | horizontal and vertical pixels per metre                         |
// | 32     | 4    | colours used (0: all 2^bits for 1, 4 and 8 bits)                 |
// | 36     | 4    | colours important                                                |
//
// Colour-table entries are 4 bytes: blue, green, red, 0. Rows are padded to 4 bytes.
#include <QImage>
#include <cstdint>
#include <span>

#include "base/bytes.h"

namespace kb::platform {

// The picture as an image, or a null image when the block does not describe a bitmap this
// reader takes (damaged, or of an unknown depth). Rows missing from short pixel data stay
// white. Run-length pictures are decoded by Qt's BMP reader.
QImage DibToImage(std::span<const uint8_t> info, std::span<const uint8_t> bits);

// An image as a clipboard DIB: the 40-byte header of a 24-bit bitmap, then its rows, bottom row
// first; empty for a null image.
Bytes ImageToDib(const QImage& image);

}  // namespace kb::platform
