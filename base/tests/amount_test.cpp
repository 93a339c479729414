/*
 * Checks how recipe amounts and times are formatted and parsed, and how a search picks the nearer
 * of two texts. Most tests run a table of inputs with expected results and print the failing
 * input. The fraction test instead walks the FractionTable that the formatter's names come from.
 */
#include "base/amount.h"

#include <gtest/gtest.h>

#include <string>

namespace kb {
namespace {

// The edge between two fractions belongs to the lower one: 0.1875, halfway from 1/8 to 1/4, gives
// 1/8 and 0.18751 gives 1/4. Near a whole number the amount rounds up to it, as 2.96 does to 3.
// Untrimmed results keep blanks where the whole number or the fraction is absent, so columns line
// up; `trim` drops only the blanks at the end.
TEST(AmountFormat, ShowsWholeNumbersAndKitchenFractions) {
  const struct {
    double amount;
    int width;
    bool trim;
    const char* out;
  } cases[] = {
      {2.96, 0, false, "3"},
      {0.5, 0, false, "  1/2"},
      {1, 0, false, "1 "},
      {2.5, 0, false, "2 1/2"},
      {1.0 / 3, 0, false, "  1/3"},
      {2.0 / 3 + 4, 0, false, "4 2/3"},
      {0, 0, false, "  "},
      {0.005, 0, false, "  "},
      {0.9375, 0, false, "  7/8"},
      {0.94, 0, false, "1"},
      {0.1875, 0, false, "  1/8"},
      {0.18751, 0, false, "  1/4"},
      {1, 0, true, "1"},
      // Width 8, as the export text lines amounts up.
      {1.5, 8, false, "   1 1/2"},
      {2, 8, false, "   2    "},
      {0, 8, false, "        "},
      {2.96, 8, false, "   3    "},
      {2, 8, true, "   2"},
      {1.5, 10, true, "     1 1/2"},
      {123456.5, 4, false, "123456 1/2"},  // a width never cuts
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatAmount(c.amount, c.width, c.trim), c.out) << c.amount << " width " << c.width;
}

TEST(AmountFormat, EveryFractionOfTheTableShowsByName) {
  for (const auto& entry : FractionTable) {
    // An entry with an empty name prints no fraction, so the expected "5 " plus name would not
    // apply. The others are tried at the middle of their range, away from the edges.
    if (*entry.name == '\0') continue;
    EXPECT_EQ(FormatAmount(5 + (entry.lower + entry.upper) / 2, 0, false), std::string("5 ") + entry.name);
  }
}

// Parsing stops at what it cannot read and keeps what came before: "2 cups" gives 2. A zero
// denominator adds nothing, so "2 1/0" is 2 and "1/0" is 0.
TEST(AmountParse, ReadsWholeNumbersFractionsAndDecimals) {
  const struct {
    std::string in;
    double out;
  } cases[] = {
      {"1 1/2", 1.5},
      {"3/4", 0.75},
      {"2.25", 2.25},
      {"1/0", 0},
      {"2 1/0", 2},
      {"2 cups", 2},
      {"1 1/2 cups", 1.5},
      {"  1   1/2  ", 1.5},
      {"1/3", 1.0 / 3},
      {"", 0},
      {"some", 0},
      {std::string(79, ' ') + "5", 5},
      {std::string(80, ' ') + "5", 0},  // only the first 80 characters count
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseAmount(c.in), c.out) << '"' << c.in << '"';
  // Unlike ParseAmount, this variant reads past the 80th character: the same input gives 5 here
  // and 0 above.
  EXPECT_DOUBLE_EQ(ParsePCharAmount(std::string(80, ' ') + "5"), 5);
}

TEST(AmountTime, RewritesAsHoursAndTwoDigitMinutes) {
  const struct {
    const char* in;
    const char* out;
    int32_t minutes;
  } cases[] = {
      {"90", "1:30", 90}, {"1:5", "1:05", 65}, {"45", "0:45", 45}, {"1:30", "1:30", 90},
      {"0:90", "1:30", 90}, {":45", "0:45", 45}, {"2:", "2:00", 120}, {" 90 ", "1:30", 90},
      {"", "0:00", 0}, {"soon", "0:00", 0}, {"-5", "-0:05", -5},
  };
  for (const auto& c : cases) {
    // NormalizeTime rewrites its argument as well as returning the minutes, so it needs a string
    // of its own. "0:90" returns 90 and becomes "1:30".
    std::string text = c.in;
    EXPECT_EQ(NormalizeTime(text), c.minutes) << c.in;
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// The arguments are the key, the candidate and the best text so far; true means the candidate
// replaces it. When both start with the key, the one that sorts first wins.
TEST(AmountNearerMatch, PrefersTheTextNearestTheKey) {
  EXPECT_FALSE(NearerMatch("ch", "Chili", "Chicken Breast"));
  EXPECT_TRUE(NearerMatch("ch", "Chicken Breast", "Chili"));
  EXPECT_TRUE(NearerMatch("ch", "Chili", ""));  // nothing found yet
  EXPECT_TRUE(NearerMatch("CH", "chicken", "Chili"));
  EXPECT_TRUE(NearerMatch("ab", "ab", "ab"));
  // Above both: the larger is nearer.
  EXPECT_FALSE(NearerMatch("d", "Cheese", "Chili"));
  // Both texts sort before "d", so the later one, "Chili", is nearer.
  EXPECT_TRUE(NearerMatch("d", "Chili", "Cheese"));
  // On both sides of the key: decided by character distance, ties to the candidate.
  EXPECT_TRUE(NearerMatch("b", "a", "c"));
  // "bz" shares its first character with the key while "a" differs there already, so "a" does not
  // replace it.
  EXPECT_FALSE(NearerMatch("b", "a", "bz"));
}

}  // namespace
}  // namespace kb
