/*
 * Checks that ByteWriter and ByteReader agree on the layout of stored records, including cut
 * strings, short input and overwriting.
 */
#include "base/bytes.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(ByteRecords, WriteThenReadEveryFieldKind) {
  Bytes buffer;
  ByteWriter out(buffer);
  out.U8(7);
  out.I16(-2);
  out.U32(0x12345678);
  out.Real(2.5);
  out.PString("Chocolate cake", 10);   // cut to 10, takes 11 bytes
  out.CString("Notes", 8);
  out.CStringZ("end");
  ASSERT_EQ(buffer.size(), 1u + 2 + 4 + 6 + 11 + 8 + 4);
  // The integer -2 is 0xFFFE, stored low byte first at offsets 1 and 2. The U32 starts at 3, the
  // real at 7 and the string's length byte at 13.
  EXPECT_EQ(buffer[1], 0xFE);
  EXPECT_EQ(buffer[3], 0x78);
  EXPECT_EQ(buffer[13], 10);

  ByteReader in(buffer);
  EXPECT_EQ(in.U8(), 7);
  EXPECT_EQ(in.I16(), -2);
  EXPECT_EQ(in.U32(), 0x12345678u);
  EXPECT_EQ(in.Real(), 2.5);
  EXPECT_EQ(in.PString(10), "Chocolate ");
  EXPECT_EQ(in.CString(8), "Notes");
  EXPECT_EQ(in.CStringToEnd(), "end");
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(ByteRecords, ReadingPastTheEndFailsWithoutReadingIt) {
  const Bytes buffer = {1, 2, 3};
  ByteReader in(buffer);
  EXPECT_EQ(in.U16(), 0x0201);
  EXPECT_EQ(in.U32(), 0u);
  EXPECT_FALSE(in.ok());
  // One byte is still unread, but after the failed U32 each further read gives 0.
  EXPECT_EQ(in.U8(), 0);  // stays failed
}

// The length byte says 200, yet PString(4) takes four characters and does not count this as a
// failure.
TEST(ByteRecords, AStoredLengthAboveTheMaximumIsCapped) {
  Bytes buffer = {200, 'a', 'b', 'c', 'd'};
  ByteReader in(buffer);
  EXPECT_EQ(in.PString(4), "abcd");
  EXPECT_TRUE(in.ok());
}

TEST(ByteRecords, WriterOverwritesInPlace) {
  Bytes buffer(8, 0xFF);
  ByteWriter out(buffer);
  out.Seek(2);
  out.U16(0);
  EXPECT_EQ(buffer, (Bytes{0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace kb
