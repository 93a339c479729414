// What the recipe search matches: the field and operator tables, the criterion lines, and the
// test of recipes against criteria.
#include <gtest/gtest.h>

#include <memory>

#include "engine/cookbook.h"
#include "engine/tests/cookbooktesting.h"
#include "shell/searchrules.h"

namespace kb::shell {
namespace {

// Runs the recipe search from its smallest pieces up to whole queries: name lookup, tidying of
// typed values, splitting and rejoining of criterion lines, text comparison, then RecipeMatcher on
// stored recipes. A criterion line holds field, operator and value separated by tabs, and
// ReadCriteria turns such lines into the criteria the matcher takes. The fixture tests go through
// Matches, which builds a new matcher on every call, so the count of recipes read starts afresh
// each time.
TEST(SearchTables, NamesOfFieldsAndOperators) {
  EXPECT_EQ(FieldOfName("calories"), kCaloriesField);
  EXPECT_EQ(FieldOfName("  Calories"), kCaloriesField);
  EXPECT_EQ(FieldOfName("Cholesterol (mg)"), 14);
  EXPECT_EQ(FieldOfName("Cholesterol (g)"), 14);  // as saved searches name it
  EXPECT_EQ(FieldOfName("Nothing"), kNoField);
  EXPECT_EQ(OperatorOfName("include"), kIncludes);
  EXPECT_EQ(OperatorOfName("INCLUDES"), kIncludes);
  EXPECT_EQ(OperatorOfName("exclude "), kExclude);
  EXPECT_EQ(OperatorOfName(""), kNoOperator);
  EXPECT_EQ(OperatorName(kIngredientsField, kIncludeAll), "include all of these:");
  EXPECT_EQ(OperatorName(kCategoriesField, kIncludes), "include");
  EXPECT_EQ(OperatorName(kRecipeNameField, kStartsWith), "starts with");
  EXPECT_TRUE(OperatorsOf(kNutritionHeading).empty());
  // The operators are written as numbers here, so a change in their values or order fails even
  // where the constants' names still agree.
  EXPECT_EQ(OperatorsOf(kIngredientsField), (std::vector<int>{8, 9, 10, 11}));
}

// A line break becomes "; " but a tab becomes a bare ";". Empty and blank items vanish, as do
// separators at the end, yet a blank before a separator stays: "b ; ;c" gives "b ;c".
TEST(CleanValue, SeparatorsAndBlanks) {
  const struct {
    const char* typed;
    const char* clean;
  } cases[] = {{"carrot\r\nonion", "carrot; onion"}, {"carrot\nonion", "carrot; onion"}, {"a\tb", "a;b"},     {"  a;;b ; ;c;  ", "a;b ;c"},
               {"a;\r\n;b", "a;b"},                {"x;;;", "x"},        {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CleanValue(c.typed), c.clean) << c.typed;
}

// "Greater than" takes its bound from the first box and "less than" from the second. Minutes are
// turned into hours, so 90 gives "1:30", and "between" swaps bounds typed in reverse. A blank
// lower bound or text that is no number counts as 0.
TEST(RangeValue, TimesCostsAndTheLowerValueFirst) {
  EXPECT_EQ(RangeValue(kPreparationTimeField, kGreaterThan, "90", ""), "1:30");
  EXPECT_EQ(RangeValue(kPreparationTimeField, kLessThan, "", "0:30"), "0:30");
  EXPECT_EQ(RangeValue(kCostField, kLessThan, "", "2.5"), "2.50");
  EXPECT_EQ(RangeValue(kCaloriesField, kBetween, "10", "5"), "5 and 10");
  EXPECT_EQ(RangeValue(kCaloriesField, kBetween, "", "5"), "0 and 5");
  EXPECT_EQ(RangeValue(kCaloriesField, kGreaterThan, "abc", ""), "0");
}

TEST(CriterionLines, LongValuesContinueOnLinesOfTheirOwn) {
  // One unit per character keeps the wrapping predictable: with a limit of 14, "Main Dishes;" (12)
  // fits on a line but "Soups; Main Dishes;" (19) does not.
  const auto width = [](std::string_view text) { return static_cast<int>(text.size()); };
  EXPECT_EQ(CriterionLines("Recipe Name\tstarts with\t", "", width, 10),
            (std::vector<std::string>{"Recipe Name\tstarts with\t"}));
  EXPECT_EQ(CriterionLines("Categories\tinclude\t", "Soups; Main Dishes; Breakfast", width, 14),
            (std::vector<std::string>{"Categories\tinclude\tSoups;", "\t\tMain Dishes;", "\t\tBreakfast"}));
  // Two leading tabs mean an empty field and operator, which marks a line as continuing the value
  // above it. The pieces are joined without the blank that followed each separator, and the empty
  // line adds no criterion.
  const std::vector<std::string> lines = {"Categories\tinclude\tSoups;", "\t\tMain Dishes;", "\t\tBreakfast", "",
                                          "Recipe By\tcontains any of these:\tAnn; Bo"};
  const std::vector<Criterion> criteria = ReadCriteria(lines);
  ASSERT_EQ(criteria.size(), 2u);
  EXPECT_EQ(criteria[0].field, kCategoriesField);
  EXPECT_EQ(criteria[0].value, "Soups;Main Dishes;Breakfast");
  ASSERT_EQ(criteria[0].items.size(), 3u);
  EXPECT_EQ(criteria[0].items[1].text, "Main Dishes");
  EXPECT_EQ(criteria[1].items.size(), 2u);
}

// The lines carry about 160,000 characters, and the value stops at kValueBufferSize. The surplus
// lines are still consumed, as n shows; otherwise they would be left over for the next read.
TEST(ReadCriterion, TheValueIsBounded) {
  std::vector<std::string> lines = {"RECIPE\tcontains any of these:\tx;"};
  for (int i = 0; i < 20000; ++i) lines.push_back("\t\tcarrots;");
  size_t n = 0;
  Criterion criterion;
  ASSERT_TRUE(ReadCriterion(lines, n, criterion));
  EXPECT_EQ(n, lines.size());
  EXPECT_EQ(criterion.value.size(), kValueBufferSize);
}

// Each call takes one item off the front of rest and returns false once nothing is left. Times
// come back in minutes, so "1:30 and 2:00" is a single item from 90 to 120, while a list yields
// its trimmed parts one by one.
TEST(NextCriterionItem, NumbersTimesAndItems) {
  CriterionItem item;
  std::string rest = "1:30 and 2:00";
  ASSERT_TRUE(NextCriterionItem(rest, kPreparationTimeField, kBetween, item));
  EXPECT_EQ(item.minimum, 90);
  EXPECT_EQ(item.maximum, 120);
  EXPECT_FALSE(NextCriterionItem(rest, kPreparationTimeField, kBetween, item));
  rest = "250";
  ASSERT_TRUE(NextCriterionItem(rest, kCaloriesField, kGreaterThan, item));
  EXPECT_EQ(item.minimum, 250);
  rest = " carrot ;onion";
  ASSERT_TRUE(NextCriterionItem(rest, kIngredientsField, kIncludeAny, item));
  EXPECT_EQ(item.text, "carrot");
  ASSERT_TRUE(NextCriterionItem(rest, kIngredientsField, kIncludeAny, item));
  EXPECT_EQ(item.text, "onion");
  EXPECT_FALSE(NextCriterionItem(rest, kIngredientsField, kIncludeAny, item));
}

TEST(TextMatches, EachTextOperator) {
  // The rows for "all" and for the excluding operators start with current true and the text must
  // be able to turn it false; those for "any" and "starts with" start false and must be able to
  // turn true. Case is ignored, and "Cake of carrot" fails because the word is not at the start.
  const struct {
    int op;
    const char* text;
    bool current;
    bool result;
  } cases[] = {{kContainsAll, "Carrot Soup", true, true},   {kContainsAll, "Bean Soup", true, false},
               {kContainsAny, "CARROT", false, true},       {kContainsAny, "Bean", false, false},
               {kDoesNotContain, "carrots", true, false},   {kDoesNotContain, "Bean", true, true},
               {kStartsWith, "Carrot Cake", false, true},   {kStartsWith, "Cake of carrot", false, false},
               {kExclude, "a carrot", true, false},         {kIncludeAll, "no", true, false}};
  for (const auto& c : cases) EXPECT_EQ(TextMatches(c.text, "carrot", c.op, c.current), c.result) << c.op << c.text;
}

// Holds a book of three recipes whose ingredients, times and categories the expected lists below
// rely on; changing one of them shifts several results.
class RecipeMatcherTest : public engine::testing::CookbookTest {
 protected:
  void SetUp() override {
    CreateBook(book_, "M.KWB", "M");
    int position = 0;
    ASSERT_TRUE(book_.AddCategory("Soups", position));
    // The category has to exist before the recipes are stored, because they refer to it by the id
    // read here; the others pass 0 for no category.
    soups_ = book_.categories[static_cast<size_t>(position)].id;
    Store("Carrot Soup", {"carrots", "onion"}, 30, soups_, 0.5);
    Store("Bean Stew", {"beans", "carrot"}, 90, 0, 1.0 / 3);
    Store("Plain Bread", {"flour"}, 120, 0, 2);
  }

  // The amount goes to the first line, so names needs at least one entry.
  void Store(const std::string& title, const std::vector<std::string>& names, int minutes, uint16_t category,
             double amount) {
    engine::Recipe record = engine::testing::SampleRecipe(title, static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) record.lines[i].name = names[i];
    record.lines[0].amount = amount;
    record.info.lineCount = static_cast<uint16_t>(names.size());
    record.info.preparationTime = static_cast<uint16_t>(minutes);
    record.categoryIds[0] = category;
    int number = 0;
    ASSERT_EQ(book_.SaveRecipe(record, number, false), engine::kRecipeOk);
  }

  // The titles that match, in index order.
  std::vector<std::string> Matches(const std::vector<std::string>& lines, bool all, int* read = nullptr) {
    RecipeMatcher matcher(ReadCriteria(lines), all);
    std::vector<std::string> titles;
    // Index positions run from 1 to RecipeCount inclusive.
    for (int i = 1; i <= book_.RecipeCount(); ++i)
      if (matcher.RecipeMatches(book_, i)) titles.push_back(book_.Entry(i).title);
    if (read != nullptr) *read = matcher.RecipesRead();
    return titles;
  }

  engine::TCookbook book_;
  uint16_t soups_ = 0;
};

TEST_F(RecipeMatcherTest, EachFieldsRule) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Matches({"Ingredients\tinclude any of these:\tcarrot"}, true), (V{"Bean Stew", "Carrot Soup"}));
  EXPECT_EQ(Matches({"Ingredients\tinclude all of these:\tcarrot;onion"}, true), (V{"Carrot Soup"}));
  // One matching item is enough to exclude: onion drops the soup and beans the stew. The blank
  // after "exclude" does no harm to the lookup.
  EXPECT_EQ(Matches({"Ingredients\texclude \tonion;beans"}, true), (V{"Plain Bread"}));
  EXPECT_EQ(Matches({"Recipe Name\tstarts with\tbean"}, true), (V{"Bean Stew"}));
  EXPECT_EQ(Matches({"Categories\tinclude\tSoups"}, true), (V{"Carrot Soup"}));
  EXPECT_EQ(Matches({"Categories\texclude\tSoups; Unknown"}, true), (V{"Bean Stew", "Plain Bread"}));
  // "Greater than" is strict, so the stew at exactly 90 minutes is left out, whereas "between"
  // below includes both ends, 30 and 90.
  EXPECT_EQ(Matches({"Preparation Time\tgreater than\t1:30"}, true), (V{"Plain Bread"}));
  EXPECT_EQ(Matches({"Preparation Time\tbetween\t0:30 and 1:30"}, true), (V{"Bean Stew", "Carrot Soup"}));
  EXPECT_EQ(Matches({"RECIPE\tcontains any of these:\t1/3"}, true), (V{"Bean Stew"}));  // an amount as shown
  EXPECT_EQ(Matches({"RECIPE\tdoes not contain\tflour; onion"}, true), (V{"Bean Stew"}));
}

TEST_F(RecipeMatcherTest, NamesAndCategoriesDecideWithoutReadingTheRecipe) {
  using V = std::vector<std::string>;
  int read = -1;
  EXPECT_EQ(Matches({"Recipe Name\tcontains any of these:\tSoup", "Ingredients\tinclude any of these:\tflour"}, false,
                    &read),
            (V{"Carrot Soup", "Plain Bread"}));
  EXPECT_EQ(read, 2);  // the soup was taken by its name alone
  // When all criteria must hold, a failed category settles the matter: the stew and the bread are
  // ruled out unread, and just the soup is opened for its ingredients.
  EXPECT_EQ(Matches({"Categories\tinclude\tSoups", "Ingredients\tinclude any of these:\tcarrot"}, true, &read),
            (V{"Carrot Soup"}));
  EXPECT_EQ(read, 1);
  // A line with an unknown field must not count as a failed criterion, or nothing could match
  // here.
  EXPECT_EQ(Matches({"Nowhere\tincludes\tx", "Recipe Name\tstarts with\tPlain"}, true), (V{"Plain Bread"}));
}

}  // namespace
}  // namespace kb::shell
