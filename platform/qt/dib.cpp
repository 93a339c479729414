/*
 * Converts between stored device-independent bitmaps and QImage. DibToImage reads the header,
 * refuses what it cannot take, and then goes one of two ways: run-length pictures are wrapped as a
 * BMP file for Qt, while the others are unpacked row by row here through a palette or three
 * channel masks. ImageToDib goes the other way and writes one form only, 24 bits uncompressed.
 * Both put the bottom row first in memory, where QImage has the top row first.
 */
#include "dib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "base/bytes.h"

namespace kb::platform {
namespace {

constexpr uint32_t kNoCompression = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr size_t kFileHeaderSize = 14;

// A run-length picture goes to Qt's BMP reader as a file: the 14-byte file header, then the
// block and the pixel bytes as stored.
QImage RunLengthImage(std::span<const uint8_t> info, std::span<const uint8_t> bits) {
  // The zero fill leaves the reserved bytes 6 to 9 as they must be. The pixel offset assumes
  // `info` ends where the colour table ends: 40 bytes of header and 2 colours make 48, so the
  // pixels start at 62.
  QByteArray file(static_cast<qsizetype>(kFileHeaderSize), '\0');
  const uint32_t total = static_cast<uint32_t>(kFileHeaderSize + info.size() + bits.size());
  const uint32_t offset = static_cast<uint32_t>(kFileHeaderSize + info.size());
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = static_cast<char>((total >> (8 * i)) & 0xFF);
    file[10 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
  }
  file.append(reinterpret_cast<const char*>(info.data()), static_cast<qsizetype>(info.size()));
  file.append(reinterpret_cast<const char*>(bits.data()), static_cast<qsizetype>(bits.size()));
  QImage image;
  if (!image.loadFromData(file, "BMP")) return {};
  return image;
}
constexpr int64_t kMaxSide = 32768;
// 2^26 pixels take 256 MiB at 4 bytes each; 8192 x 8192 just fits.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

struct Mask {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Mask(uint32_t m = 0) : mask(m) {
    // An empty mask stops here because countr_zero would give 32, and shifting a 32-bit value that
    // far is undefined.
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift);
  }
  // The channel scaled to 0..255.
  int Of(uint32_t pixel) const {
    if (bits == 0) return 0;
    // 64 bits, since a mask may cover all 32 bits and both the product and `top` would then
    // overflow. For mask 0x07E0 (shift 5, 6 bits) a full channel gives 63 * 255 / 63 = 255.
    const uint64_t value = (pixel & mask) >> shift;
    const uint64_t top = (uint64_t{1} << bits) - 1;
    return static_cast<int>(value * 255 / top);
  }
};

}  // namespace

QImage DibToImage(std::span<const uint8_t> info, std::span<const uint8_t> bits) {
  ByteReader header(info);
  const uint32_t headerSize = header.U32();
  const int32_t width = header.I32();
  const int32_t height = header.I32();
  header.U16();  // planes
  const uint16_t depth = header.U16();
  const uint32_t compression = header.U32();
  header.Skip(12);
  const uint32_t coloursUsed = header.U32();
  // The table position is taken from headerSize, so it has to lie inside the block; INT32_MIN has
  // no positive counterpart in 32 bits.
  if (!header.ok() || headerSize < 40 || headerSize > info.size() || width <= 0 || height == 0 ||
      height == INT32_MIN)
    return {};
  const int64_t rows = std::abs(static_cast<int64_t>(height));
  // Each side is tested before the product, which is computed in 64 bits.
  if (width > kMaxSide || rows > kMaxSide || width * rows > kMaxPixels) return {};
  if ((compression == kRle8 && depth == 8) || (compression == kRle4 && depth == 4)) {
    // Run-length bitmaps are defined bottom row first only.
    if (height < 0) return {};
    return RunLengthImage(info, bits);
  }
  const bool fields = compression == kBitFields && (depth == 16 || depth == 32);
  if (compression != kNoCompression && !fields) return {};
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return {};

  // Colour masks and the colour table follow the header.
  ByteReader table(info);
  table.Seek(headerSize);
  // Without stored masks 16 bits means 5-5-5 and 32 bits means 8-8-8 with the top byte unused.
  std::array<Mask, 3> masks{Mask(0x7C00), Mask(0x03E0), Mask(0x001F)};
  if (depth == 32) masks = {Mask(0x00FF0000), Mask(0x0000FF00), Mask(0x000000FF)};
  if (fields) {
    const uint32_t red = table.U32();
    const uint32_t green = table.U32();
    const uint32_t blue = table.U32();
    if (!table.ok()) return {};
    masks = {Mask(red), Mask(green), Mask(blue)};
  }
  std::array<QRgb, 256> palette{};
  // Indices beyond the stored table show black instead of reading outside the palette.
  palette.fill(qRgb(0, 0, 0));
  if (depth <= 8) {
    const uint32_t full = 1u << depth;
    // At 4 bits a count of 2 reads 2 entries; 0 or 300 reads all 16.
    const uint32_t colours = coloursUsed > 0 && coloursUsed < full ? coloursUsed : full;
    for (uint32_t i = 0; i < colours && table.remaining() >= 4; ++i) {
      const uint8_t blue = table.U8();
      const uint8_t green = table.U8();
      const uint8_t red = table.U8();
      table.U8();
      palette[i] = qRgb(red, green, blue);
    }
  }

  QImage image(width, static_cast<int>(rows), QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(Qt::white);
  // Bits rounded up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 3 words or 12
  // bytes.
  const size_t stride = ((static_cast<size_t>(width) * depth + 31) / 32) * 4;
  // The division counts complete rows only, so a row cut short is left white and the loop never
  // reads past `bits`.
  const size_t rowsPresent = std::min<size_t>(static_cast<size_t>(rows), bits.size() / stride);
  for (size_t stored = 0; stored < rowsPresent; ++stored) {
    const uint8_t* row = bits.data() + stored * stride;
    const int y = height > 0 ? static_cast<int>(rows - 1 - stored) : static_cast<int>(stored);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      switch (depth) {
        case 1:
          // The leftmost pixel sits in the highest bit.
          out[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
          break;
        case 4:
          out[x] = palette[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F];
          break;
        case 8:
          out[x] = palette[row[x]];
          break;
        case 16: {
          const uint32_t pixel = row[2 * x] | (row[2 * x + 1] << 8);
          out[x] = qRgb(masks[0].Of(pixel), masks[1].Of(pixel), masks[2].Of(pixel));
          break;
        }
        case 24:
          out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        case 32: {
          const uint8_t* p = row + 4 * x;
          // The top byte is widened first, as shifting it as an int could reach the sign bit.
          const uint32_t pixel = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
          out[x] = qRgb(masks[0].Of(pixel), masks[1].Of(pixel), masks[2].Of(pixel));
          break;
        }
      }
    }
  }
  return image;
}

Bytes ImageToDib(const QImage& picture) {
  if (picture.isNull()) return {};
  const QImage image = picture.convertToFormat(QImage::Format_RGB888);
  const int32_t width = image.width();
  const int32_t height = image.height();
  // Rounds up to a multiple of 4: width 2 needs 6 bytes and gets 8.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  // The zero fill also supplies the padding at the end of each row.
  Bytes dib(40 + stride * static_cast<size_t>(height), 0);
  ByteWriter out(dib);
  // The header goes over the first 40 bytes, in front of the space kept for the rows.
  out.Seek(0);
  out.U32(40);
  out.I32(width);
  out.I32(height);
  out.U16(1);
  out.U16(24);
  out.U32(kNoCompression);
  out.U32(static_cast<uint32_t>(stride * static_cast<size_t>(height)));
  out.I32(2835);
  out.I32(2835);
  out.U32(0);
  out.U32(0);
  for (int32_t y = 0; y < height; ++y) {
    const uchar* line = image.constScanLine(height - 1 - y);
    uint8_t* row = dib.data() + 40 + stride * static_cast<size_t>(y);
    for (int32_t x = 0; x < width; ++x) {
      // RGB888 stores red first, the bitmap blue first.
      row[3 * x] = line[3 * x + 2];
      row[3 * x + 1] = line[3 * x + 1];
      row[3 * x + 2] = line[3 * x];
    }
  }
  return dib;
}

}  // namespace kb::platform
