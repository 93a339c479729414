// Free-form ingredient lines: amount, size, container and measure words, name and
// preparation; the plural of the measure; the split of long names and preparations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/tests/library.h"

namespace {

using Lines = std::vector<IngredientFields>;

class IngredientLineTest : public testing::Test {
 protected:
  // The list translation leaves its recipe in the shared translator, so it is released after each
  // test.
  void TearDown() override { Impkwx().free(); }
};

// The expected fields stand in the order amount, measure, name, preparation.
struct LineCase {
  const char* line;
  IngredientFields expected;
};

TEST_F(IngredientLineTest, LinesSplitIntoAmountMeasureNameAndPreparation) {
  // A preparation after a comma keeps the blank before it, as in " sifted"; one after "--" does
  // not. A range leaves its lower number as the amount and moves whole into the preparation: "1-2
  // tb oil" gives 1 and "(1 to 2)". A size before the container goes there too, as "(8 oz)", but
  // one after it stays in the measure, as in "can 8 oz".
  const LineCase cases[] = {
      {"1 1/2 cups flour, sifted", {"1 1/2", "cups", "flour", " sifted"}},
      {"2 to 3 tablespoons butter", {"2", "tablespoons", "butter", "(2 to 3)"}},
      {"1 (8 oz) can tomatoes", {"1", "can", "tomatoes", "(8 oz)"}},
      {"3 large eggs", {"3", "large", "eggs", ""}},
      {"flour -- sifted", {"", "", "flour", "sifted"}},
      {"6 whole cloves", {"6", "", "whole cloves", ""}},
      {"1-2 tb oil", {"1", "tb", "oil", "(1 to 2)"}},
      {"1 or 2 eggs", {"1", "", "eggs", "(1 to 2)"}},
      {"1-1/2 c sugar", {"1 1/2", "c", "sugar", ""}},
      {"salt to taste", {"", "", "salt to taste", ""}},
      {"1 8 oz can tomatoes", {"1", "can", "tomatoes", "(8 oz)"}},
      {"1 2-inch piece ginger", {"1", "piece", "ginger", "(2 inch)"}},
      {"1 can 8 oz tomatoes", {"1", "can 8 oz", "tomatoes", ""}},
      {"1 large can tomatoes", {"1", "large can", "tomatoes", ""}},
      {"3 thin slices lemon", {"3", "thin slices", "lemon", ""}},
      {"1 scant cup sugar", {"1", "cup", "sugar", ""}},
      {"1 9x13-inch pan", {"1", "9x13 inch", "pan", ""}},
      {"1 #10 can beans", {"1", "#10 can", "beans", ""}},
      {"2 cans (16 oz) beans", {"2", "cans", "beans", "(16 oz)"}},
      {"1 c 2% milk", {"1", "c", "2% milk", ""}},
      {"2 long-grain rice", {"2", "", "long-grain rice", ""}},
      {"1 clove, minced", {"1", "", "clove", " minced"}},
      {"1 clove garlic", {"1", "clove", "garlic", ""}},
      {".5 tsp salt", {".5", "tsp", "salt", ""}},
      {"- 1 c flour", {"1", "c", "flour", ""}},
      {"4 tb butter, soft, cold", {"4", "tb", "butter", " soft, cold"}},
      // A line with a measure but no name keeps the measure as its name.
      {"2 cloves", {"2", "", "cloves", ""}},
      // No amount but a measure and a name: the amount reads as 1.
      {"pinch salt", {"1", "pinch", "salt", ""}},
  };
  for (const LineCase& c : cases) {
    // Preset to a value other than 0, so the check below proves that the call has written it.
    OSErr status = -1;
    // Compares against a list of one, so a line wrongly split in two fails as well.
    EXPECT_EQ(TranslateIngredientList(c.line, &status), Lines{c.expected}) << c.line;
    EXPECT_EQ(status, 0) << c.line;
  }
}

TEST_F(IngredientLineTest, OnlyThePluralOfAKnownMeasureLosesItsS) {
  // The s goes only where the amount is exactly 1: 1/2 and 1 1/2 keep "cups". The measures ts, tbs
  // and dashes stay as they are even after 1, since taking off their s does not leave the singular
  // of a known measure.
  const LineCase cases[] = {
      {"1 cups milk", {"1", "cup", "milk", ""}},
      {"1 Cups milk", {"1", "Cup", "milk", ""}},
      {"1 tablespoons oil", {"1", "tablespoon", "oil", ""}},
      {"1 slices bread", {"1", "slice", "bread", ""}},
      {"1 ts salt", {"1", "ts", "salt", ""}},
      {"1 tbs sugar", {"1", "tbs", "sugar", ""}},
      {"1 dashes salt", {"1", "dashes", "salt", ""}},
      {"2 cups milk", {"2", "cups", "milk", ""}},
      {"1/2 cups milk", {"1/2", "cups", "milk", ""}},
      {"1 1/2 cups milk", {"1 1/2", "cups", "milk", ""}},
  };
  for (const LineCase& c : cases) EXPECT_EQ(TranslateIngredientList(c.line), Lines{c.expected}) << c.line;
}

// Only the measure changes; the amount comes back as it was written.
TEST_F(IngredientLineTest, AZeroDenominatorIsNoFraction) {
  // 1/0 is one: the plural goes.
  EXPECT_EQ(TranslateIngredientList("1/0 cups milk"), (Lines{{"1/0", "cup", "milk", ""}}));
}

TEST_F(IngredientLineTest, LongNamesAndPreparationsContinueOnFurtherLines) {
  // 50 characters with blanks at positions 10 and 40. The name breaks at the later blank, the last
  // one that fits into 42 characters, and that blank opens the continuation line.
  const std::string blankAt10And40 = std::string(10, 'a') + " " + std::string(29, 'b') + " " + std::string(9, 'c');
  EXPECT_EQ(TranslateIngredientList("1 c " + blankAt10And40),
            (Lines{{"1", "c", blankAt10And40.substr(0, 40), ""}, {"", "", " " + std::string(9, 'c'), ""}}));

  // Without a blank the name is cut hard at 42 characters, leaving 8 for the next line. In the
  // same way 100 characters make 42, 42 and 16, the three lines expected at the end of this test.
  const std::string noBlank(50, 'n');
  EXPECT_EQ(TranslateIngredientList("2 " + noBlank), (Lines{{"2", "", std::string(42, 'n'), ""}, {"", "", std::string(8, 'n'), ""}}));

  // A preparation has room for 20 characters, so these 30 break at the blank at position 15. The
  // remainder goes into the name of the next line and not into its preparation.
  const std::string prepBlankAt15 = std::string(15, 'p') + " " + std::string(14, 'q');
  EXPECT_EQ(TranslateIngredientList("1 c rice -- " + prepBlankAt15),
            (Lines{{"1", "c", "rice", std::string(15, 'p')}, {"", "", " " + std::string(14, 'q'), ""}}));
  // Again a hard cut without a blank, now at 20 characters, with 10 left over.
  const std::string prepNoBlank(30, 'p');
  EXPECT_EQ(TranslateIngredientList("1 c rice -- " + prepNoBlank),
            (Lines{{"1", "c", "rice", std::string(20, 'p')}, {"", "", std::string(10, 'p'), ""}}));

  // A very long name continues over as many lines as it needs.
  EXPECT_EQ(TranslateIngredientList(std::string(100, 'x')).size(), 3u);
}

TEST_F(IngredientLineTest, LinesWithoutNameOrPreparationAreDropped) {
  // An amount alone does not make an ingredient, so "4" vanishes like the blank line after it.
  EXPECT_EQ(TranslateIngredientList("4\r\n   \r\n1 c flour\r\n"), (Lines{{"1", "c", "flour", ""}}));
}

TEST_F(IngredientLineTest, AHundredLinesAreKeptAndTheRestDropped) {
  std::string list;
  // One line more than the translator keeps.
  for (int i = 1; i <= 101; ++i) list += std::to_string(i) + " c item" + std::to_string(i) + "\r\n";
  OSErr status = 0;
  const Lines lines = TranslateIngredientList(list, &status);
  ASSERT_EQ(lines.size(), 100u);
  // The hundredth item comes last, so it is the surplus line at the end that was dropped and not
  // an earlier one.
  EXPECT_EQ(lines.back().name, "item100");
  // The status reports the loss although the hundred lines are usable.
  EXPECT_EQ(status, kErrorTooManyIngredients);
}

TEST_F(IngredientLineTest, AMeasureThatDoesNotFitMarksTheLine) {
  OSErr status = 0;
  // The second "c" cannot be joined to the first. The line keeps its amount and name, loses the
  // measure, and carries the single byte 0x80 as its preparation to mark the trouble.
  EXPECT_EQ(TranslateIngredientList("1 c c flour", &status), (Lines{{"1", "", "flour", "\x80"}}));
  EXPECT_EQ(status, kErrorInvalidMeasure);
}

TEST_F(IngredientLineTest, EveryLineEndSplitsTheList) {
  for (const char* lineEnd : {"\r\n", "\r", "\n"}) {
    // The last line has no line end, so the end of the text must close it too.
    const std::string list = std::string("1 c flour") + lineEnd + "2 eggs" + lineEnd + "salt";
    EXPECT_EQ(TranslateIngredientList(list), (Lines{{"1", "c", "flour", ""}, {"2", "", "eggs", ""}, {"", "", "salt", ""}}))
        << testing::PrintToString(lineEnd);
  }
}

}  // namespace
