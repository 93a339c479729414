// Meal-Master ingredient blocks as real files write them: continuation lines, sections after
// an empty line, directions without ingredients, and two columns with sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translator/tests/library.h"

namespace {

using Lines = std::vector<IngredientFields>;

// The body lines under a Meal-Master head, each line ended by `lineEnd`.
std::string MealMasterText(const std::vector<std::string>& body, const std::string& lineEnd) {
  std::string text;
  // The closing empty string writes the blank line that separates the head from the body.
  for (const char* line : {"---------- Recipe via Meal-Master (tm) v8.05", "      Title: T", "      Yield: 1 Servings", ""})
    text += line + lineEnd;
  for (const std::string& line : body) text += line + lineEnd;
  return text;
}

// A two-column row: the left entry in its 41 characters, then the right entry.
std::string Row(const std::string& left, const std::string& right) {
  // The right entry starts at offset 41. For example, "      1 c  Butter," has 18 characters and
  // gets 23 blanks. The size test keeps the unsigned subtraction from wrapping when the left entry
  // is already 41 or longer; such a row gets no padding.
  return left + std::string(left.size() < 41 ? 41 - left.size() : 0, ' ') + right;
}

// The link is left at its default 0, and the comparison of lines includes it, so each expected
// entry also states that no food link was set.
IngredientFields Entry(const std::string& amount, const std::string& measure, const std::string& name,
                       const std::string& preparation = "") {
  return {amount, measure, name, preparation};
}

// A heading is a line with only its name filled, so it compares equal to an entry that has neither
// amount nor measure, such as "Salt".
IngredientFields Heading(const std::string& words) { return {"", "", words, ""}; }

struct BlockCase {
  // Label added to each assertion, since one test runs through the whole table.
  const char* what;
  std::vector<std::string> body;
  Lines lines;
  std::string directions;
};

// Expected directions are joined with CR LF whatever line end the file was written with; they keep
// leading blanks and carry no final line end. A continuation goes to the preparation if the entry
// already has a comma or semicolon, as in "Butter," and "-softened", and otherwise extends the
// name, as in "Large onion (about 1 lb)". With two columns, each section lists its left column in
// full before its right: s5 stands alone in the last row, yet comes before s6 from the first.
const std::vector<BlockCase> kCases = {
    {"a continuation after a comma is the preparation",
     {"    1/2 c  Butter,", "           -softened", "      1 c  Sugar", "", "  Cream them."},
     {Entry("1/2", "c", "Butter", "softened"), Entry("1", "c", "Sugar")},
     "  Cream them."},
    {"several continuations join the same entry",
     {"      1 c  Cheddar; cut", "           -into small", "           -cubes", "      1    Large onion",
      "           -(about 1 lb)", "", "  Mix."},
     {Entry("1", "c", "Cheddar", "cut into small cubes"), Entry("1", "", "Large onion (about 1 lb)")},
     "  Mix."},
    {"each column's continuation joins that column's entry",
     {Row("      1 c  Butter,", "      2 c  Sugar"), Row("           -softened", "      1 ts Vanilla,"),
      Row("      1 c  Flour", "           -divided"), "", "  Bake."},
     {Entry("1", "c", "Butter", "softened"), Entry("1", "c", "Flour"), Entry("2", "c", "Sugar"),
      Entry("1", "ts", "Vanilla", "divided")},
     "  Bake."},
    {"a section heading after an empty line goes on with the ingredients",
     {"      1 c  flour", "", "-----SAUCE-----", "      2 c  milk", "", "Stir."},
     {Entry("1", "c", "flour"), Heading("SAUCE"), Entry("2", "c", "milk")},
     "Stir."},
    {"so does a heading of the MMMMM kind",
     {"      1 c  flour", "", "MMMMM-------SAUCE-------", "      2 c  milk", "", "Stir."},
     {Entry("1", "c", "flour"), Heading("SAUCE"), Entry("2", "c", "milk")},
     "Stir."},
    {"so does an entry in its columns",
     {"      1 c  flour", "", "      2 c  milk", "           Salt", "", "  Stir."},
     {Entry("1", "c", "flour"), Entry("2", "c", "milk"), Entry("", "", "Salt")},
     "  Stir."},
    {"text from the margin after an empty line starts the directions",
     {"      1 c  flour", "", "  Prepare the sauce.", "      2 c  milk"},
     {Entry("1", "c", "flour")},
     "  Prepare the sauce.\r\n      2 c  milk"},
    {"a recipe without ingredients starts with its directions",
     {"Cook all the ingredients.", "Serve hot."},
     {},
     "Cook all the ingredients.\r\nServe hot."},
    {"two columns read section by section, left column then right",
     {Row("      1 c  a", "      1 c  b"), "---SAUCE---", Row("      1 c  c", "      1 c  d"), "", "  Stir."},
     {Entry("1", "c", "a"), Entry("1", "c", "b"), Heading("SAUCE"), Entry("1", "c", "c"), Entry("1", "c", "d")},
     "  Stir."},
    {"two columns keep their sections across an empty line",
     {Row("      1 c  m1", "      1 c  m4"), Row("      1 c  m2", "      1 c  m5"), "      1 c  m3", "",
      "MMMMM--------------------------SAUCE-------------------------", Row("      1 c  s1", "      1 c  s6"),
      Row("      1 c  s2", "      1 c  s7"), Row("      1 c  s3", "      1 c  s8"), Row("      1 c  s4", "      1 c  s9"),
      "      1 c  s5", "", "  Simmer."},
     {Entry("1", "c", "m1"), Entry("1", "c", "m2"), Entry("1", "c", "m3"), Entry("1", "c", "m4"), Entry("1", "c", "m5"),
      Heading("SAUCE"), Entry("1", "c", "s1"), Entry("1", "c", "s2"), Entry("1", "c", "s3"), Entry("1", "c", "s4"),
      Entry("1", "c", "s5"), Entry("1", "c", "s6"), Entry("1", "c", "s7"), Entry("1", "c", "s8"), Entry("1", "c", "s9")},
     "  Simmer."},
};

// The parameter is the line end, so the whole table runs once for each of the three kinds.
class MealMasterBlockTest : public testing::TestWithParam<const char*> {
 protected:
  // Runs even when an ASSERT leaves the test early, so the library is freed either way. Between
  // cases no free is needed, because the next scan replaces the previous one.
  void TearDown() override { Impkwx().free(); }
};

TEST_P(MealMasterBlockTest, ReadsEveryCaseWithThisLineEnd) {
  for (const BlockCase& c : kCases) {
    // Declared inside the loop, so each case gets its own file, removed at the end of its round.
    TempFile file(MealMasterText(c.body, GetParam()));
    const std::vector<RecipeFields> recipes = TranslateFile(file.path());
    // Has to be fatal: the checks below index recipes[0], which an empty result does not have.
    ASSERT_EQ(recipes.size(), 1u) << c.what;
    EXPECT_EQ(recipes[0].lines, c.lines) << c.what;
    EXPECT_EQ(recipes[0].directions, c.directions) << c.what;
    EXPECT_EQ(recipes[0].status, 0) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, MealMasterBlockTest, testing::Values("\r\n", "\r", "\n"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Test names may hold only letters, digits and underscores, so the line
                           // ends cannot name themselves. The names go by index and must follow
                           // the order in testing::Values.
                           return std::string(info.index == 0 ? "CRLF" : info.index == 1 ? "CR" : "LF");
                         });

}  // namespace
