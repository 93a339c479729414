/*
 * Checks the table of measures and what is built on it: looking up a unit, converting amounts,
 * choosing the best unit for an amount, and wording its name. A unit is passed around as its index
 * in the table, and 0 means that no unit was recognised. The automatic title case is a shared
 * setting, so tests whose expected names depend on it set it first.
 */
#include "engine/measures.h"

#include <gtest/gtest.h>

#include "engine/settings.h"

namespace kb::engine {
namespace {

// The last three fields are the indexes expected from the abbreviation search, the name search and
// the combined one.
struct LookupCase {
  const char* text;
  int byAbbrev;
  int byName;
  int unit;
};

// Case and surrounding blanks are ignored, except for the single letter: "T" is the tablespoon
// (40) and "t" the teaspoon (41). The combined search takes whichever of the two finds something,
// and "whole" is found by both.
TEST(Measures, FindsByAbbreviationAndByName) {
  const LookupCase cases[] = {
      {"TBS", 40, 0, 40},       {" tbsp ", 40, 0, 40},  {"tbls", 0, 0, 0},        {"ts", 41, 0, 41},
      {"fl", 12, 0, 12},        {"fl oz", 12, 0, 12},  {"c", 5, 0, 5},           {"Cups", 0, 5, 5},
      {"large eggs", 0, 19, 19}, {"teaspoons", 0, 41, 41}, {"", 0, 0, 0},         {"gs", 0, 0, 0},
      {"pinches", 0, 28, 28},   {"Kilograms", 0, 18, 18}, {"bag", 0, 0, 0},       {"whole", 42, 42, 42},
      // other spellings of the same measures
      {"lbs", 30, 0, 30},       {"LBS", 30, 0, 30},     {"ozs", 24, 0, 24},       {"Oz.", 24, 0, 24},
      {"tbsps", 40, 0, 40},     {"tsps", 41, 0, 41},    {"T", 40, 0, 40},         {"t", 41, 0, 41},
      {" T ", 40, 0, 40},       {"tb", 40, 0, 40},      {"md", 21, 0, 21},        {"pn", 28, 0, 28},
      {"litres", 0, 20, 20},    {"Litre", 0, 20, 20},   {"millilitres", 0, 23, 23}, {"decilitre", 0, 7, 7},
      {"kilos", 0, 18, 18},     {"grammes", 0, 14, 14}, {"litrex", 0, 0, 0},      {"t.", 0, 0, 0},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(FindUnitByAbbrev(c.text), c.byAbbrev) << c.text;
    EXPECT_EQ(FindUnitByName(c.text), c.byName) << c.text;
    EXPECT_EQ(FindUnit(c.text), c.unit) << c.text;
  }
}

TEST(Measures, TableHoldsTheStoredRealsAndCountMeasures) {
  const auto& table = MeasureTable();
  EXPECT_STREQ(table[40].fullName, "tablespoon");
  EXPECT_NE(table[41].upThreshold, 2.99);  // the nearest 6-byte real, not the decimal
  EXPECT_NEAR(table[41].upThreshold, 2.99, 1e-9);
  int counts = 0;
  // The loop also asks for index 0 and for one past the last measure, so the test covers indexes
  // on both sides of the table.
  for (int i = 0; i <= kMeasureCount + 1; ++i) counts += IsCountMeasure(i);
  EXPECT_EQ(counts, 21);
  EXPECT_TRUE(IsCountMeasure(8));    // dozen
  EXPECT_FALSE(IsCountMeasure(24));  // ounce is a weight
  EXPECT_FALSE(IsCountMeasure(0));
}

struct ConvertCase {
  double amount;
  int from;
  int to;
  double expected;
};

// An amount goes through the factors of both units: one pound counts as 454 grams and an ounce as
// 28.35, which gives about 16.014 ounces and not an even 16.
TEST(Measures, ConvertsThroughTheFactors) {
  const ConvertCase cases[] = {
      {16, 40, 5, 1}, {3, 41, 40, 1}, {1, 30, 24, 454 / 28.35}, {1000, 14, 18, 1}, {2, 31, 29, 4}, {1, 13, 23, 3785.4},
  };
  for (const ConvertCase& c : cases)
    EXPECT_NEAR(ConvertAmount(c.amount, c.from, c.to), c.expected, 1e-6) << c.amount << " " << c.from;
}

struct RescaleCase {
  const char* text;
  double amount;
  double scale;
  bool abbreviate;
  const char* expectedText;
  double expectedAmount;
  int expectedIndex;
};

// The amount is scaled first and then moved up or down a chain of units until it fits. Four cups
// become 2 pints and then 1 quart; 250 grams times 4 become 1000 and so 1 kilogram.
TEST(Measures, RescalesAlongTheChain) {
  Settings().autoTitle = false;
  const RescaleCase cases[] = {
      {"tablespoon", 16, 1, true, "c", 1, 5},        // 16 >= 4 up, 1 < 3.01 stops
      {"cup", 0.125, 1, true, "tbsp", 2, 40},        // no step up; 0.125 < 0.25 down
      {"tsp", 3, 1, true, "tbsp", 1, 40},            // 3 >= 2.99
      {"tsp", 2.5, 1, true, "tsp", 2.5, 41},         // stays
      {"g", 499, 1, true, "g", 499, 14},
      {"g", 500, 1, true, "kg", 0.5, 18},
      {"gram", 250, 4, false, "kilogram", 1, 18},    // scaled first
      {"cup", 4, 1, false, "quart", 1, 31},          // 2 pints reach the pint's threshold too
      {"tbsp", 0.5, 1, false, "teaspoons", 1.5, 41}, // down: 0.5 < 1, 1.5 >= 0.24 stops
      {"handful", 3, 2, true, "handful", 6, 0},      // unknown: scaled, text kept
      {"cup", 0, 1, true, "cup", 0, 0},
  };
  for (const RescaleCase& c : cases) {
    std::string text = c.text;
    double amount = c.amount;
    // Starting from -1 shows that the function really sets the index, since 0 is a valid result
    // for an unknown unit or a zero amount.
    int index = -1;
    RescaleToBestUnit(c.abbreviate, c.scale, text, amount, index);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(text, c.expectedText);
    EXPECT_NEAR(amount, c.expectedAmount, 1e-9);
    EXPECT_EQ(index, c.expectedIndex);
  }
}

struct DisplayCase {
  int index;
  const char* text;
  double amount;
  bool autoTitle;
  const char* expected;
};

// With index 0 the unit is looked up from the text, and the result follows the way it was typed:
// "CUP" becomes "CUPS". Otherwise the index names the unit. An amount of 1.01 still counts as one,
// 1.5 takes the plural, and unknown text is cut to 12 characters.
TEST(Measures, DisplayNamesFollowTheTextsCaseAndNumber) {
  const DisplayCase cases[] = {
      {0, "Cups", 2, false, "Cups"},
      {0, "CUP", 2, false, "CUPS"},
      {0, "pinch", 3, false, "pinches"},
      {0, "PINCH", 3, false, "PINCHES"},
      {0, "dozen", 3, false, "dozen"},
      {0, "cup", 1, false, "cup"},
      {0, "cup", 1.01, false, "cup"},
      {0, "cup", 1.5, false, "cups"},
      {0, "tbsp", 2, false, "tbsp"},              // an abbreviation stays as typed
      {0, "handful", 2, false, "handful"},        // an unknown measure stays as typed
      {0, "a very long free text", 2, false, "a very long "},
      {0, "", 2, false, ""},
      {40, "", 2, false, "tablespoons"},
      {40, "", 2, true, "Tablespoons"},
      {12, "", 1, true, "Fluid Ounce"},
      {12, "", 2, false, "fluid ounces"},
      {0, "Large Eggs", 2, false, "Large Eggs"},  // more than the measure's name: as typed
      {19, "Large Eggs", 2, false, "Large"},      // large has no plural
      {43, "quarts", 2, false, "quarts"},
      {0, "litres", 2, false, "litres"},          // another spelling stays as typed
  };
  for (const DisplayCase& c : cases) {
    Settings().autoTitle = c.autoTitle;
    EXPECT_EQ(UnitDisplayName(c.index, c.text, c.amount), c.expected) << c.index << " '" << c.text << "'";
  }
  // Puts the shared setting back, so that later tests get names in lower case.
  Settings().autoTitle = false;
}

}  // namespace
}  // namespace kb::engine
