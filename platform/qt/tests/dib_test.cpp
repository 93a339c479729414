/*
 * Checks both directions of the bitmap conversion on pictures of a few pixels. Info builds the
 * header and colour table, the tests write the pixel rows by hand, padded to 4 bytes, and single
 * pixels of the result are compared. Image row 0 is the top one, so the first stored row of a
 * bottom-up bitmap is expected at the highest y.
 */
#include "platform/qt/dib.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/bytes.h"

namespace kb::platform {
namespace {

// A 40-byte header and `colours` colour-table entries.
Bytes Info(int32_t width, int32_t height, uint16_t depth, std::vector<uint32_t> table = {},
           uint32_t compression = 0) {
  Bytes info;
  ByteWriter out(info);
  out.U32(40);
  out.I32(width);
  out.I32(height);
  out.U16(1);
  out.U16(depth);
  out.U32(compression);
  // The 12 zeros stand for the pixel data size and both resolutions, which the reader skips. With
  // no table the colour count is 0, which means the full 2^bits.
  out.Zeros(12);
  out.U32(static_cast<uint32_t>(table.size()));
  out.U32(0);
  for (uint32_t entry : table) out.U32(entry);
  return info;
}

TEST(Dib, IndexedBitmapsTakeTheirColourTableAndStartAtTheBottomRow) {
  // 2 x 2 at 1 bit: bottom row stored first; palette 0 black, 1 red (0x00RRGGBB order B, G, R).
  const Bytes info = Info(2, 2, 1, {0x000000, 0xFF0000});
  const Bytes bits = {0x80, 0, 0, 0, 0x40, 0, 0, 0};  // bottom row: 1 0; top row: 0 1
  const QImage image = DibToImage(info, bits);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
}

TEST(Dib, DirectColourDepthsReadTheirPixels) {
  struct Case {
    uint16_t depth;
    Bytes row;
    QRgb expected;
  };
  // The 16-bit row holds 0x7C00, all five red bits, so 31 * 255 / 31 = 255. The 8-bit case has no
  // colour table, so index 1 stays black.
  for (const Case& c : {Case{24, {0x10, 0x20, 0x30, 0}, qRgb(0x30, 0x20, 0x10)},
                        Case{16, {0x00, 0x7C, 0, 0}, qRgb(255, 0, 0)},
                        Case{32, {0x01, 0x02, 0x03, 0x00}, qRgb(3, 2, 1)},
                        Case{8, {0x01, 0, 0, 0}, qRgb(0, 0, 0)}}) {
    const QImage image = DibToImage(Info(1, -1, c.depth), c.row);
    ASSERT_FALSE(image.isNull()) << c.depth;
    EXPECT_EQ(image.pixel(0, 0), c.expected) << c.depth;
  }
}

TEST(Dib, BitFieldsGiveTheChannels) {
  Bytes info = Info(1, 1, 16, {}, 3);
  // The masks are appended straight after the 40-byte header, where the reader looks for them.
  ByteWriter out(info);
  out.U32(0xF800);  // 5-6-5
  out.U32(0x07E0);
  out.U32(0x001F);
  // The bytes E0 07 are the pixel 0x07E0, all six green bits and nothing else.
  const QImage image = DibToImage(info, Bytes{0xE0, 0x07, 0, 0});
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
}

TEST(Dib, ShortPixelDataLeavesTheMissingRowsWhite) {
  // One 24-bit pixel is padded to a 4-byte row, so these four bytes make exactly one of the two
  // rows.
  const QImage image = DibToImage(Info(1, 2, 24), Bytes{0, 0, 0, 0});  // the bottom row only
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(Dib, DamagedOrUnknownBlocksGiveNoImage) {
  const Bytes pixels(64, 0);
  struct Case {
    const char* what;
    Bytes info;
  };
  Bytes shortHeader = Info(1, 1, 24);
  // Cuts the block inside the 40-byte header.
  shortHeader.resize(30);
  // The last case announces bit fields but ends before its masks.
  for (const Case& c : {Case{"short header", shortHeader}, Case{"no width", Info(0, 1, 24)},
                        Case{"no height", Info(1, 0, 24)}, Case{"depth 7", Info(1, 1, 7)},
                        Case{"run lengths at 24 bits", Info(1, 1, 24, {}, 1)}, Case{"huge", Info(100000, 100000, 24)},
                        Case{"bit fields missing", Info(1, 1, 16, {}, 3)}}) {
    EXPECT_TRUE(DibToImage(c.info, pixels).isNull()) << c.what;
  }
}

TEST(Dib, RunLengthPicturesAreDecoded) {
  // RLE8, 2 x 2: bottom row two pixels of colour 1, top row colour 0 then colour 1.
  const Bytes rle8 = {0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01};
  // The pairs read: 02 01 two pixels of colour 1, 00 00 end of row, 01 00 and 01 01 single pixels,
  // 00 00 end of row, 00 01 end of bitmap.
  const QImage eight = DibToImage(Info(2, 2, 8, {0x000000, 0xFF0000}, 1), rle8);
  ASSERT_FALSE(eight.isNull());
  EXPECT_EQ(eight.pixel(0, 1), qRgb(255, 0, 0));
  EXPECT_EQ(eight.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(eight.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(eight.pixel(1, 0), qRgb(255, 0, 0));
  // RLE4, 2 x 1: a run of two pixels alternating colours 1 and 0.
  const Bytes rle4 = {0x02, 0x10, 0x00, 0x00, 0x00, 0x01};
  // In the byte 0x10 the high half, colour 1, is the first pixel.
  const QImage four = DibToImage(Info(2, 1, 4, {0x000000, 0x00FF00}, 2), rle4);
  ASSERT_FALSE(four.isNull());
  EXPECT_EQ(four.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(four.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(Dib, AnImageBecomesA24BitDibThatReadsBack) {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(qRgb(10, 20, 30));
  image.setPixel(2, 0, qRgb(200, 100, 50));
  const Bytes dib = ImageToDib(image);
  // Three pixels take 9 bytes, padded to 12.
  ASSERT_EQ(dib.size(), 40u + 12u * 2u);
  const std::span<const uint8_t> all(dib);
  // A 24-bit bitmap has no colour table, so the pixels begin right after the header.
  const QImage back = DibToImage(all.first(40), all.subspan(40));
  ASSERT_FALSE(back.isNull());
  // The odd pixel lies in the top row and has three different channels, so swapped rows or colours
  // would show.
  EXPECT_EQ(back.pixel(2, 0), qRgb(200, 100, 50));
  EXPECT_EQ(back.pixel(0, 1), qRgb(10, 20, 30));
  EXPECT_TRUE(ImageToDib(QImage()).empty());
}

}  // namespace
}  // namespace kb::platform
