// Recipe fields across layouts: preparation times, numbers clamped to their fields, food
// links, limits and the status a recipe keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "translator/tests/library.h"

namespace {

using Lines = std::vector<IngredientFields>;

// An own-export recipe (the layout of our export text) with the given head lines, trailer
// and directions.
std::string ExportText(const std::string& head, const std::string& trailer = "",
                       const std::string& directions = "Cook.") {
  // Three ingredient rows are fixed here, and the tests rely on that count. The head has to bring
  // its own closing blank line, as ExportHead does, and the trailer lands after the dashed line,
  // where the food links are written.
  return "                     *  Exported from  Kettlebard  *\r\n\r\n"
         "                                  Test\r\n\r\n" +
         head +
         "  Amount  Measure       Ingredient -- Preparation Method\r\n"
         "--------  ------------  --------------------------------\r\n"
         "   1      cup           rice\r\n"
         "   2      cup           water\r\n"
         "   3      cup           stock\r\n"
         "\r\n" + directions + "\r\n\r\n"
         "                   - - - - - - - - - - - - - - - - - - \r\n\r\n" +
         trailer;
}

// The text with `row` as its first ingredient row.
std::string WithFirstRow(std::string text, const std::string& row) {
  // The search text must match the rice row in ExportText character for character. If it is not
  // found, insert receives npos and throws std::out_of_range.
  text.insert(text.find("   1      cup           rice"), row + "\r\n");
  return text;
}

std::string ExportHead(const std::string& servings, const std::string& time) {
  // The time follows its colon directly, so ":15" produces "Preparation Time ::15" and an empty
  // time leaves the label with no value.
  return "Recipe By     : Me\r\nServing Size  : " + servings + "    Preparation Time :" + time +
         "\r\nCategories    : A\r\n\r\n";
}

class RecipeFieldsTest : public testing::Test {
 protected:
  void TearDown() override { Impkwx().free(); }

  // The temporary file is gone on return, but the library still holds the recipe, so a test can go
  // on calling getters for id 1 until TearDown. The count check is an EXPECT because a fatal
  // assertion cannot be used in a function that returns a value.
  RecipeFields TranslateText(const std::string& text, OSErr* result = nullptr) {
    TempFile file(text);
    const ScanResult scan = ScanFile(file.path());
    EXPECT_EQ(scan.count, 1);
    return ReadRecipe(1, result);
  }
};

TEST_F(RecipeFieldsTest, PreparationTimesInEveryForm) {
  // Results are in minutes: "1 1/2 hours" is 60 + 30 = 90 and "2 days" is 2 * 24 * 60 = 2880. A
  // fraction with a zero denominator leaves just the whole number before the slash or the
  // fraction, so both such cases give 60. "99999:00" would be 5999940 and stops at 65535. Text
  // without a number gives 0, and none of these forms sets an error status.
  const struct {
    const char* time;
    PrepTime minutes;
  } cases[] = {
      {"1:30", 90},  {"1 1/2 hours", 90}, {"2 days", 2880}, {"45 min", 45},        {":15", 15},
      {"", 0},       {"3/4 hr", 45},      {"1/0 hours", 60}, {"1 1/0 hours", 60}, {"99999:00", 65535},
      {"2 dys", 2880}, {"about an hour", 0},
  };
  for (const auto& c : cases) {
    const RecipeFields recipe = TranslateText(ExportText(ExportHead("4", c.time)));
    EXPECT_EQ(recipe.minutes, c.minutes) << c.time;
    EXPECT_EQ(recipe.status, 0) << c.time;
  }
}

TEST_F(RecipeFieldsTest, NumbersFromTheFileAreClampedToTheirFields) {
  // The first value is too big even for 32 bits, the second only for 16. Plain truncation would
  // turn 70000 into 4464, so the expected 65535 tells clamping from wrapping.
  EXPECT_EQ(TranslateText(ExportText(ExportHead("99999999999", "0:10"))).servings, 65535);
  EXPECT_EQ(TranslateText(ExportText(ExportHead("70000", "0:10"))).servings, 65535);
  EXPECT_EQ(TranslateText(ExportText(ExportHead("12", "0:10"))).servings, 12);
}

TEST_F(RecipeFieldsTest, FoodLinksGoToTheirLinesAndOutOfRangeLinksAreNone) {
  // Links are matched to lines by position, so the 0 in the middle means no link but still holds
  // the place of the second line.
  const RecipeFields recipe =
      TranslateText(ExportText(ExportHead("4", "0:10"), "Nutr. Assoc. : 3 0 7\r\n\r\n"));
  ASSERT_EQ(recipe.lines.size(), 3u);
  EXPECT_EQ(recipe.lines[0].link, 3);
  EXPECT_EQ(recipe.lines[1].link, 0);
  EXPECT_EQ(recipe.lines[2].link, 7);

  // 32767 is the largest link accepted here. Unlike servings, larger values are not clamped but
  // become 0, and each one still uses up its position.
  const RecipeFields outOfRange =
      TranslateText(ExportText(ExportHead("4", "0:10"), "Nutr. Assoc. : 32767 40000 99999999999\r\n\r\n"));
  EXPECT_EQ(outOfRange.lines[0].link, 32767);
  EXPECT_EQ(outOfRange.lines[1].link, 0);
  EXPECT_EQ(outOfRange.lines[2].link, 0);
}

TEST_F(RecipeFieldsTest, AWrappedListOfFoodLinksGoesOnAfterItsLineEnd) {
  const RecipeFields recipe =
      TranslateText(ExportText(ExportHead("4", "0:10"), "Nutr. Assoc. : 11 22\r\n              33\r\n\r\n"));
  ASSERT_EQ(recipe.lines.size(), 3u);
  // The third number stands on the indented second line, so this link is set only if the list is
  // read past the line end.
  EXPECT_EQ(recipe.lines[2].link, 33);
}

TEST_F(RecipeFieldsTest, ARecipeKeepsTheSmallestCodeItWasGiven) {
  // No by-line (5013), no servings (5016), no ingredient table (5005).
  const RecipeFields recipe = TranslateText(
      "*  Exported from  Kettlebard  *\r\n\r\nBroken\r\n\r\nPreparation Time :0:10\r\nCategories    : A\r\n\r\n"
      "Cook.\r\n");
  EXPECT_EQ(recipe.status, kErrorInIngredients);
  // An error status does not empty the recipe: the time that could be read is still delivered.
  EXPECT_EQ(recipe.minutes, 10);
}

TEST_F(RecipeFieldsTest, TenCategoriesAreKeptAndTheEleventhSetsItsCode) {
  std::string categories;
  // Builds "C1, C2, ..., C11", one more than a recipe keeps.
  for (int i = 1; i <= 11; ++i) categories += (i > 1 ? ", C" : "C") + std::to_string(i);
  const RecipeFields recipe = TranslateText(
      "@@@@@ ASCII RECIPE FROM MICROCOOK 3.0\r\nRecipe Name: Many\r\nCategory: " + categories +
      "\r\nServings: 2\r\nIngredients:\r\n1 c rice\r\nDescription:\r\nCook.\r\n@@@@@ END OF RECIPE\r\n");
  ASSERT_EQ(recipe.categories.size(), 10u);
  EXPECT_EQ(recipe.categories.back(), "C10");
  EXPECT_EQ(recipe.status, kErrorTooManyCategories);
  unsigned char text[256];
  // Index 10 is one past the last category. The getter returns false and also sets the length byte
  // to 0, so the buffer reads as empty text instead of keeping old bytes.
  EXPECT_FALSE(Impkwx().getCategory(1, 10, text));
  EXPECT_EQ(text[0], 0);
}

TEST_F(RecipeFieldsTest, AnExportLineOfNinetyCharactersIsAnIngredientAndALongerOneStartsTheDirections) {
  const std::string name42(42, 'n');
  // The widths add up to the limit exactly: 24 for the amount and measure columns, 42 for the
  // name, 4 for the separator and 20 for the preparation make 90.
  const std::string row90 = "   1      cup           " + name42 + " -- " + std::string(20, 'p');
  ASSERT_EQ(row90.size(), 90u);
  const std::string text = ExportText(ExportHead("4", "0:10"));
  const RecipeFields recipe = TranslateText(WithFirstRow(text, row90));
  // The inserted row plus the three fixed ones.
  ASSERT_EQ(recipe.lines.size(), 4u);
  EXPECT_EQ(recipe.lines[0], (IngredientFields{"1", "cup", name42, std::string(20, 'p')}));

  const std::string row91 = row90 + "p";
  const RecipeFields longer = TranslateText(WithFirstRow(text, row91));
  // The long row comes first, so the directions begin there and take in the rows below it as well,
  // which leaves no ingredient at all.
  EXPECT_TRUE(longer.lines.empty());
  EXPECT_EQ(longer.directions.substr(0, row91.size()), row91);
}

TEST_F(RecipeFieldsTest, AMailHeaderEndsAnExportedRecipe) {
  const RecipeFields recipe = TranslateText(
      "*  Exported from  Kettlebard  *\r\n\r\nMailed\r\n\r\n" + ExportHead("2", "0:05") +
      "  Amount  Measure       Ingredient -- Preparation Method\r\n"
      "--------  ------------  --------------------------------\r\n"
      "   1      cup           rice\r\n\r\nCook the rice.\r\nFrom: someone@example.invalid\r\n"
      "Subject: next\r\n\r\nSuggested Wine: none of this\r\n");
  // The recipe stops before the "From:" line, and the directions lose their last line end. The
  // wine line stands after the mail header, so it must not be picked up.
  EXPECT_EQ(recipe.directions, "Cook the rice.");
  EXPECT_EQ(recipe.wine, "");
  EXPECT_EQ(recipe.status, 0);
}

TEST_F(RecipeFieldsTest, TextGettersCutToTheBufferAndTurnTabsIntoBlanks) {
  const RecipeFields recipe = TranslateText(ExportText(ExportHead("4", "0:10"), "", "Cook\tthe rice for thirty minutes."));
  EXPECT_EQ(recipe.directions, "Cook the rice for thirty minutes.");
  char buffer[10];
  BufferLength length = 0;
  // Reads the same recipe again through a small buffer. Ten bytes leave room for 9 characters and
  // the terminator, so the text ends after "Cook the " and the reported length leaves the
  // terminator out.
  ASSERT_TRUE(Impkwx().getDirections(1, buffer, &length, sizeof buffer));
  EXPECT_EQ(length, 9);
  EXPECT_STREQ(buffer, "Cook the ");
}

TEST_F(RecipeFieldsTest, ALineOnePastTheLastIsFalseAndEmpty) {
  const RecipeFields recipe = TranslateText(ExportText(ExportHead("4", "0:10"), "Nutr. Assoc. : 3 0 7\r\n\r\n"));
  ASSERT_EQ(recipe.lines.size(), 3u);
  unsigned char amount[256], measure[256], name[256], preparation[256];
  // Filled with a non-zero byte, and the link preset to 99, so the zeros checked below must come
  // from the getter.
  std::memset(amount, 'x', sizeof amount);
  NutritionLink link = 99;
  EXPECT_FALSE(Impkwx().getIngredient(1, 3, amount, measure, name, preparation, &link));
  // The length bytes are unsigned, so their sum is 0 only if all four are 0.
  EXPECT_EQ(amount[0] + measure[0] + name[0] + preparation[0], 0);
  EXPECT_EQ(link, 0);
}

TEST_F(RecipeFieldsTest, ABareIngredientListReadsItsLines) {
  // Starts at -1 so that the final 0 proves the status was really written. In the second line the
  // word after the number is no measure, so "eggs" becomes the name and the measure stays empty.
  OSErr status = -1;
  EXPECT_EQ(TranslateIngredientList("1 cup flour\n2 eggs\n", &status),
            (Lines{{"1", "cup", "flour", ""}, {"2", "", "eggs", ""}}));
  EXPECT_EQ(status, 0);
}

}  // namespace
