// Finding the recipes of a file: every recognised layout, every kind of line end, and the
// header rules' edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/tests/library.h"

namespace {

using Names = std::vector<std::string>;

// One fixture file and the titles a scan must report for it, in file order, since the two lists
// are compared as whole vectors.
struct LayoutCase {
  const char* fixture;
  Names names;
};

// The fixture name also becomes the suffix of the test name, so a file can be listed only once
// here.
const LayoutCase kLayouts[] = {
    {"own_export.txt", {"Apple Crumble", "Onion Soup", "Plain Toast"}},
    {"mealmaster.txt", {"Chocolate Chip Cookies", "Lentil Soup", "Rice Pilaf", "Iced Tea"}},
    {"microcook.txt", {"Steamed Broccoli", "Baked Potatoes"}},
    {"cookbook_usa.txt", {"Garlic Bread", "Tomato Salad"}},
    {"simmerix.txt", {"Baked Cod", "Green Salad", "Fruit Cup"}},
    {"comma_delimited.txt", {"Pancakes", "Waffles"}},
    {"title_tag.txt", {"Plain Rice", "Fried Rice"}},
    {"micro_kitchen.txt", {"Beef Stew", "Corn Bread"}},
    {"serves.txt", {"Lemon Chicken", "Glazed Carrots"}},
    {"from_servings.txt", {"Shrimp Scampi"}},
    {"servings_keywords.txt", {"Potato Salad", "Coleslaw"}},
    {"recipe_servings.txt", {"Banana Bread", "Scones"}},
    {"bar.txt", {"Carrot Soup", "Beet Salad"}},
    {"at_sign.txt", {"Green Beans Almondine", "Stuffed Peppers"}},
};

class LayoutTest : public testing::TestWithParam<LayoutCase> {
 protected:
  // Runs after a failed assertion too, so the next test does not start with this one's scan.
  void TearDown() override { Impkwx().free(); }
};

TEST_P(LayoutTest, FindsEveryRecipeByName) {
  const ScanResult scan = ScanFile(FixturePath(GetParam().fixture));
  EXPECT_EQ(scan.result, 0);
  EXPECT_EQ(scan.count, GetParam().names.size());
  EXPECT_EQ(scan.names, GetParam().names);
}

// Every line end reads the same: CR LF, a lone CR, and a lone LF.
TEST_P(LayoutTest, FindsTheSameRecipesWithAnyLineEnd) {
  // The expected titles do not change with the line end; only the text written to the temporary
  // file does.
  const std::string text = ReadFixture(GetParam().fixture);
  for (const char* lineEnd : {"\r\n", "\r", "\n"}) {
    // A new file for each pass, alive until the end of the loop body and so for the whole scan.
    TempFile file(WithLineEnds(text, lineEnd));
    const ScanResult scan = ScanFile(file.path());
    // PrintToString shows the control characters as escapes, so that a failure tells CR from LF.
    EXPECT_EQ(scan.result, 0) << "line end " << testing::PrintToString(lineEnd);
    EXPECT_EQ(scan.names, GetParam().names) << "line end " << testing::PrintToString(lineEnd);
  }
}

// The last argument builds the test name suffix: own_export.txt becomes ownXexport. GoogleTest
// wants ASCII letters and digits there and no repeats.
INSTANTIATE_TEST_SUITE_P(Fixtures, LayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           std::string name = info.param.fixture;
                           // Cuts at the first dot, which a test name may not contain.
                           name = name.substr(0, name.find('.'));
                           for (char& c : name)
                             if (c == '_') c = 'X';
                           return name;
                         });

// The text is the complete file. An empty list of names means that the scan must succeed and still
// find nothing.
struct EdgeCase {
  const char* what;
  std::string text;
  Names names;
};

class HeaderEdgeTest : public testing::TestWithParam<EdgeCase> {
 protected:
  void TearDown() override { Impkwx().free(); }
};

TEST_P(HeaderEdgeTest, FindsExactlyTheseRecipes) {
  // The text goes into a real file because the scan takes a path.
  TempFile file(GetParam().text);
  const ScanResult scan = ScanFile(file.path());
  // Holds for the rejected headers too: a file without a recipe is no error.
  EXPECT_EQ(scan.result, 0);
  EXPECT_EQ(scan.names, GetParam().names);
}

// The rest of a Meal-Master recipe after its title line. It must stand before kEdges, whose
// entries append it: objects of one source file are initialised in the order of their definitions,
// and an entry built earlier would read an unconstructed string.
const std::string kMealMasterBody = " Categories: Test\r\n      Yield: 1 serving\r\n \r\n      1 c  Water\r\n \r\n  Boil.\r\n-----\r\n";

// Many cases come in pairs on the two sides of a limit: seven digits after # make a header, eight
// do not; two empty lines between a title and "Serves" are accepted, three are not. When changing
// a rule, look at both partners.
const EdgeCase kEdges[] = {
    {"StarWithoutBlankStartsNoHeader", "*Exported from Kettlebard\r\n\r\nNot A Recipe\r\n", {}},
    {"BraceBlankExportedIsAHeader", "{ Exported from Kettlebard }\r\nBraced\r\n", {"Braced"}},
    {"ExportNeedsTheProgramName", "*  Exported from  Somewhere  *\r\n\r\nOther\r\n", {}},
    {"EightDigitNumberIsNoHeader", "#12345678 Eight\r\n\r\nIngredients:\r\n", {}},
    {"SevenDigitNumberIsAHeader", "#1234567 Seven\r\n\r\nIngredients:\r\n", {"Seven"}},
    {"CookbookUsaNeedsIngredients", "#12 Lonely\r\nNothing here\r\n", {}},
    {"BlankLinesBeforeTheTitleAreSkipped", ":TITLE:\r\n\r\n   \r\n\t\r\n\r\nAfter Blanks\r\n", {"After Blanks"}},
    {"TitleLineKeepsItsText", "@@@@@\r\n  Indented Title\r\n", {"  Indented Title"}},
    {"AtSignsWithTextAreNoHeader", "@@@@@ END OF RECIPE\r\nNot A Title\r\n", {}},
    {"MealMasterNeedsItsTitleLine", "---------- Recipe via Meal-Master (tm) v8.05\r\n\r\nNo title here\r\n", {}},
    {"MealMasterTitleAfterBlankLines",
     "MMMMM----- Recipe via Meal Master (tm) v8.02\r\n \r\n\r\n      Title: Spaced\r\n" + kMealMasterBody,
     {"Spaced"}},
    {"MealMasterHeadersInAnyCase",
     "---------- RECIPE VIA MEAL-MASTER (TM)\r\n      TITLE: Shouted\r\n" + kMealMasterBody, {"Shouted"}},
    {"CommaRecordTitleEndsAtTheQuote", "REM,\"x\"\r\nREC,\"Quoted Title\",\"4\"\r\n", {"Quoted Title"}},
    {"SimmerixNeedsBothSigns", "SIMMERIX from LEAN TABLE\r\nNo Signs\r\n", {}},
    {"ServesNeedsALeadingBlank", "No Blank\r\n\r\n  Serves 4\r\n", {}},
    {"ServesAllowsTwoEmptyLines", " Two Gaps\r\n\r\n  \r\n  Serves 4\r\n", {"Two Gaps"}},
    {"ServesAllowsNoMoreThanTwo", " Three Gaps\r\n\r\n\r\n\r\n  Serves 4\r\n", {}},
    {"TitleAtTheEndOfTheFileWithoutLineEnd", "@@@@@\r\nLast Line", {"Last Line"}},
    {"HeaderWithoutTitleAtTheEnd", "@@@@@\r\nFirst\r\n@@@@@\r\n\r\n", {"First"}},
    {"MixedLayoutsInOneFile",
     ":TITLE:\r\nTagged\r\n@@@@@\r\nSigned\r\n||||||\r\nBarred\r\n", {"Tagged", "Signed", "Barred"}},
};

// The what text is used unchanged as the test name, so a new case needs a unique one made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Headers, HeaderEdgeTest, testing::ValuesIn(kEdges),
                         [](const testing::TestParamInfo<EdgeCase>& info) { return info.param.what; });

}  // namespace
