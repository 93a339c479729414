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
  ByteWriter out(info);
  out.U32(0xF800);  // 5-6-5
  out.U32(0x07E0);
  out.U32(0x001F);
  const QImage image = DibToImage(info, Bytes{0xE0, 0x07, 0, 0});
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
}

TEST(Dib, ShortPixelDataLeavesTheMissingRowsWhite) {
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
  shortHeader.resize(30);
  for (const Case& c : {Case{"short header", shortHeader}, Case{"no width", Info(0, 1, 24)},
                        Case{"no height", Info(1, 0, 24)}, Case{"depth 7", Info(1, 1, 7)},
                        Case{"run lengths", Info(1, 1, 8, {}, 1)}, Case{"huge", Info(100000, 100000, 24)},
                        Case{"bit fields missing", Info(1, 1, 16, {}, 3)}}) {
    EXPECT_TRUE(DibToImage(c.info, pixels).isNull()) << c.what;
  }
}

}  // namespace
}  // namespace kb::platform
