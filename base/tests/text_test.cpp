/*
 * Pins down the short-text routines by example, often as pairs of input and expected output in a
 * local table that one loop runs through. Inputs of 200 or 300 characters show where a result is
 * cut to 255. A null pointer, an empty text or an absent field shows what comes back when there is
 * nothing to return. Several routines are run both in the form that returns a string and in the
 * one that works in place, since their length limits can differ.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kb {
namespace {

TEST(TextCase, FoldsOnlyTheLettersAToZ) {
  // The literals are split after \xE9 because a hex escape takes in every hex digit that follows
  // it, and the letter e is one.
  EXPECT_EQ(UpperStr("Cr\xE8me br\xFBl\xE9" "e 1/2 cup"), "CR\xE8ME BR\xFBL\xE9" "E 1/2 CUP");
  EXPECT_EQ(LowerStr("BEEF \xC9TOUFF\xC9" "E"), "beef \xC9touff\xC9" "e");
  std::string text = "salt & pepper";
  UpperPChar(text);
  EXPECT_EQ(text, "SALT & PEPPER");
  EXPECT_EQ(UpperStr(std::string(300, 'a')), std::string(255, 'A'));
}

TEST(TextTrim, RemovesOnlyBlanks) {
  EXPECT_EQ(TrimStr("  Beef stew  "), "Beef stew");
  EXPECT_EQ(TrimRight("  Beef stew  "), "  Beef stew");
  EXPECT_EQ(TrimStr("\tBeef\t"), "\tBeef\t");
  EXPECT_EQ(TrimStr("    "), "");
  std::string text = "  " + std::string(300, 'x') + "  ";
  TrimPChar(text);
  EXPECT_EQ(text, std::string(300, 'x'));  // in place keeps every character
  text = "  notes  ";
  TrimRightPChar(text);
  EXPECT_EQ(text, "  notes");
}

TEST(TextSearch, StrIPosFindsIgnoringTheCaseOfLetters) {
  EXPECT_EQ(StrIPos("Chicken Soup", "SOUP"), 8u);
  EXPECT_EQ(StrIPos("Chicken Soup", "chick"), 0u);
  EXPECT_EQ(StrIPos("Chicken Soup", "beef"), std::string_view::npos);
  EXPECT_EQ(StrIPos("Soup", "Soups"), std::string_view::npos);
  EXPECT_EQ(StrIPos("Soup", ""), std::string_view::npos);
  EXPECT_EQ(StrIPos("cr\xE8me", "CR\xC8ME"), std::string_view::npos);  // accents do not fold
}

TEST(TextProperCase, CapitalisesWordsButNotPluralMarksOrContractions) {
  // 2ND gives 2Nd because a character that is not a letter, a digit included, normally lets the
  // letter after it stay a capital.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"BEEF STEW", "Beef Stew"},
      {"beef stew", "Beef Stew"},
      {"EGG(S)", "Egg(s)"},
      {"TOMATO(ES)", "Tomato(es)"},
      {"DON'T", "Don't"},
      {"O'BRIEN", "O'Brien"},
      {"MAC N' CHEESE", "Mac n' Cheese"},
      {"2ND", "2Nd"},
      {"SALT-FREE", "Salt-Free"},
      {"CR\xC8ME FRA\xCE" "CHE", "Cr\xE8me Fra\xEE" "che"},  // codes above 127 fold by their 0x20 bit
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProperCase(c.in), c.out) << c.in;
  std::string text = "CHICKEN BREAST";
  ProperCasePChar(text);
  EXPECT_EQ(text, "Chicken Breast");
}

TEST(TextRepeat, CopiesUpToTheShortStringLimit) {
  EXPECT_EQ(RepeatStr("ab", 3), "ababab");
  EXPECT_EQ(RepeatStr("ab", 0), "");
  EXPECT_EQ(RepeatStr("-", 300), std::string(255, '-'));
  // 85 copies of three characters make exactly 255, so the other 15 add nothing.
  EXPECT_EQ(RepeatStr("abc", 100).size(), 255u);
}

TEST(TextAmpersands, DoublesEveryAmpersand) {
  EXPECT_EQ(DoubleAmpersands("Mac & Cheese"), "Mac && Cheese");
  EXPECT_EQ(DoubleAmpersands("&&"), "&&&&");
  // 200 ampersands double to 400 and are cut at 255, an odd length, so the last pair is split.
  EXPECT_EQ(DoubleAmpersands(std::string(200, '&')), std::string(255, '&'));
  std::string text = "Salt & Pepper & Co";
  DoubleAmpersandsPChar(text);
  EXPECT_EQ(text, "Salt && Pepper && Co");
}

TEST(TextTabFields, ReturnsTheNthFieldOrNothing) {
  const std::string line = "Soups\tC:\\KBARD\\SOUPS.KWB\t12";
  EXPECT_EQ(GetTabField(1, line, 80), "Soups");
  EXPECT_EQ(GetTabField(2, line, 80), "C:\\KBARD\\SOUPS.KWB");
  EXPECT_EQ(GetTabField(3, line, 80), "12");
  EXPECT_EQ(GetTabField(4, line, 80), "");
  EXPECT_EQ(GetTabField(0, line, 80), "");
  EXPECT_EQ(GetTabField(2, line, 6), "C:\\KBA");
  // Two tabs in a row enclose an empty field, which the caller cannot tell from an absent one.
  EXPECT_EQ(GetTabField(2, "a\t\tc", 80), "");
  EXPECT_EQ(GetTabFieldStart(2, line), "C:\\KBARD\\SOUPS.KWB\t12");
  EXPECT_EQ(GetTabFieldStart(4, line), "");
}

TEST(TextConversions, PCharToStrAndLongToStr) {
  EXPECT_EQ(PCharToStr(nullptr), "");
  EXPECT_EQ(PCharToStr("Beef"), "Beef");
  EXPECT_EQ(PCharToStr(std::string(300, 'x').c_str()), std::string(255, 'x'));
  EXPECT_EQ(LongToStr(0), "0");
  // Written as a subtraction because in -2147483648 the minus applies to 2147483648, which does
  // not fit a 32-bit int.
  EXPECT_EQ(LongToStr(-2147483647 - 1), "-2147483648");
  std::string out = "old";
  LongToPChar(2147483647, out);
  EXPECT_EQ(out, "2147483647");
}

TEST(TextNumbers, StrToLongReadsTheLeadingNumberRun) {
  // A sign or point inside the run spoils all of it: 12.5 gives 0, not 12, while 12abc ends its
  // run before the a and gives 12. The negative limit is one larger in size than the positive one,
  // so 2147483648 is accepted only with a minus.
  const struct {
    const char* in;
    int32_t out;
  } cases[] = {
      {"12abc", 12}, {"1-2", 0}, {"-45", -45}, {"+7", 7}, {"007", 7}, {"", 0}, {"abc", 0},
      {"-", 0}, {"12.5", 0}, {" 5", 0}, {"2147483647", 2147483647}, {"2147483648", 0},
      {"-2147483648", -2147483647 - 1}, {"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StrToLong(c.in), c.out) << c.in;
    EXPECT_EQ(PCharToLong(c.in), c.out) << c.in;
  }
}

TEST(TextNumbers, StrToRealLooseKeepsSignPointAndDigits) {
  // Characters outside the kept set vanish instead of ending the number, so $1,234.50 reads as
  // 1234.5. The text 5 (approx) stays positive because its bracket comes after a digit.
  const struct {
    const char* in;
    double out;
  } cases[] = {
      {"($1,234.50)", -1234.5}, {"$12.75", 12.75}, {"1.5", 1.5}, {".5", 0.5}, {"-.5", -0.5},
      {"-3", -3}, {"5 (approx)", 5}, {"1.2.3", 0}, {"1-2", 0}, {"abc", 0}, {"", 0}, {"-", 0},
      {"12 oz", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToRealLoose(c.in), c.out) << c.in;
  EXPECT_EQ(StrToRealNonNeg("-3"), 0);
  EXPECT_EQ(StrToRealNonNeg("(2.50)"), 0);
  EXPECT_EQ(StrToRealNonNeg("$3.25"), 3.25);
}

TEST(TextFormatReal, RoundsGroupsAndFitsTheWidth) {
  // A width of 0 means no padding and no cut to a width. With two decimals 9.999 carries to 10.00,
  // five characters: width 5 holds it, width 4 leaves 10.0.
  const struct {
    bool group;
    int decimals;
    int width;
    double value;
    const char* out;
  } cases[] = {
      {true, 0, 0, 1234567, "1,234,567"},
      {false, 2, 0, 0.125, "0.13"},
      {false, 2, 0, 9.999, "10.00"},
      {false, 2, 0, -9.999, "-10.00"},
      {false, 2, 0, -0.125, "-0.13"},
      {false, 2, 0, 1.005, "1.01"},  // stored a hair below 1.005; rounds as written
      {false, 1, 0, 2.25, "2.3"},
      {false, 2, 0, 0, "0.00"},
      {false, 3, 0, 2.5, "2.500"},
      // Whole numbers: ties away from zero.
      {false, 0, 0, 2.5, "3"},
      {false, 0, 0, -2.5, "-3"},
      {false, 0, 0, 0.5, "1"},
      {false, 0, 0, 1.49, "1"},
      {false, 0, 0, -0.4, "0"},
      // Widths: right-aligned; a carry uses a pad blank; what does not fit is cut.
      {false, 2, 8, 3.14159, "    3.14"},
      {false, 0, 6, 42, "    42"},
      {false, 2, 5, 9.999, "10.00"},
      {false, 2, 4, 9.999, "10.0"},
      {false, 1, 7, -2.25, "   -2.3"},
      // Grouping: not before a sign; with a width only as many commas as leading blanks.
      {true, 0, 0, -1234, "-1,234"},
      {true, 0, 0, -123, "-123"},
      {true, 0, 0, 999, "999"},
      {true, 2, 0, 999999.999, "1,000,000.00"},
      {true, 2, 14, 1234567.891, "  1,234,567.89"},
      {true, 2, 12, 1234567.891, "1,234,567.89"},
      {true, 2, 11, 1234567.891, "1234,567.89"},
      {true, 0, 7, 1234567, "1234567"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatReal(c.group, c.decimals, c.width, c.value), c.out)
        << c.value << " decimals " << c.decimals << " width " << c.width;
}

TEST(TextFormatReal, HugeValuesStayWithinEightyCharacters) {
  // 1e300 has 301 digits before the point, far more than the 80 characters kept, so only the
  // length is checked.
  EXPECT_EQ(FormatReal(true, 2, 0, 1e300).size(), 80u);
  EXPECT_EQ(FormatReal(false, 0, 0, -1e300).size(), 80u);
  EXPECT_EQ(FormatReal(false, 2, 0, std::numeric_limits<double>::infinity()), "inf");
}

TEST(TextMinMax, PickTheSmallerOrLarger) {
  EXPECT_EQ(MinInt(-3, 2), -3);
  EXPECT_EQ(MaxInt(-3, 2), 2);
  EXPECT_EQ(MinLong(100000, -100000), -100000);
  EXPECT_EQ(MaxLongInt(100000, -100000), 100000);
  EXPECT_EQ(MinReal(1.5, 2.5), 1.5);
  EXPECT_EQ(MaxReal(1.5, 2.5), 2.5);
}

}  // namespace
}  // namespace kb
