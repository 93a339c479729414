/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, and the replacement of
 * what cannot be converted.
 */
#include "base/cp1252.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(Cp1252, ConvertsTheHighControlRangeAndLatin1) {
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\u20AC");
  EXPECT_EQ(Cp1252ToUtf8("\x93quoted\x94"), "\u201Cquoted\u201D");
  EXPECT_EQ(Cp1252ToUtf8("Cr\xE8me br\xFBl\xE9" "e"), "Cr\u00E8me br\u00FBl\u00E9e");
  EXPECT_EQ(Cp1252ToUtf8("\x81"), "\u0081");
}

// Covers bytes such as 0x81 too, which passes through as U+0081 and so loses nothing.
TEST(Cp1252, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
  }
}

TEST(Cp1252, UnmappableAndMalformedInputBecomesTheReplacement) {
  EXPECT_EQ(Utf8ToCp1252("\u4E2D"), "?");
  // A sequence cut off after its lead byte gives one replacement character.
  EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");
  EXPECT_EQ(Utf8ToCp1252("\xFF", '#'), "#");
}

}  // namespace
}  // namespace kb
