/*
 * Checks which recipes a cookbook print takes and what its indexes say. SetUp builds one small
 * book, and its category rows and recipe list are passed to the print functions, which draw on the
 * fake printer. Tests read the result back as printed texts, with IndexLines cutting one index out
 * of them. Titles sorted from A to Z fix the list order and, with one recipe per page, the page
 * numbers too.
 */
#include "printing/cookbookprint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drivertesting.h"
#include "goldentext.h"

namespace kb::printing {
namespace {

using testing::DriverTest;
using testing::PrintedText;
using testing::PrintedTexts;

// Banana Bread is in two categories and Plain Rice in none. Rows come out as 0 non categorized, 1
// Breads, 2 Cakes, 3 Soups, and recipes as Apple Cake, Banana Bread, Corn Bread, Plain Rice,
// Tomato Soup; the tests refer to both by these positions.
class CookbookPrintTest : public DriverTest {
 protected:
  void SetUp() override {
    MakeCookbook({"Soups", "Breads", "Cakes"}, {{"Apple Cake", {"Cakes"}},
                                               {"Banana Bread", {"Breads", "Cakes"}},
                                               {"Corn Bread", {"Breads"}},
                                               {"Plain Rice", {}},
                                               {"Tomato Soup", {"Soups"}}});
    rows = CategoryRowTexts(book);
    allCategories.assign(rows.size(), true);
    for (int position : SelectCategoryRecipes(book, allCategories)) recipes.push_back({position, true});
  }

  // The texts printed after `heading` up to the next index heading, the header left out.
  std::vector<std::string> IndexLines(const std::string& heading) const {
    std::vector<std::string> lines;
    bool inside = false;
    for (const PrintedText& t : PrintedTexts(env.printer)) {
      if (t.text == heading) {
        inside = true;
      } else if (inside) {
        // The end is recognised by the word alone, so a recipe title ending in "Index" would cut
        // the list short. Keep such titles out of the test book.
        if (t.text.ends_with("Index")) break;
        if (t.text != "Dinners") lines.push_back(t.text);
      }
    }
    return lines;
  }

  std::vector<std::string> rows;
  std::vector<bool> allCategories;
  std::vector<CookbookRecipeRow> recipes;
};

TEST_F(CookbookPrintTest, CategoryRowsCountTheirRecipesAndSelectThemInTitleOrder) {
  EXPECT_EQ(rows, (std::vector<std::string>{"* Non categorized Recipes (1)", "Breads (2)", "Cakes (2)", "Soups (1)"}));
  // Rows 0 and 2 are chosen, so Plain Rice and the two recipes in Cakes come back. The call also
  // marks the entries: Corn Bread, in Breads alone, ends with listed 0.
  const std::vector<int> listed = SelectCategoryRecipes(book, {true, false, true});
  EXPECT_EQ(listed, (std::vector<int>{PositionOf("Apple Cake"), PositionOf("Banana Bread"), PositionOf("Plain Rice")}));
  EXPECT_EQ(book.Entry(PositionOf("Corn Bread")).listed, 0);
  EXPECT_EQ(book.Entry(PositionOf("Plain Rice")).listed, 1);
  // A row past the end of the vector counts as not chosen, so an empty vector selects nothing.
  EXPECT_TRUE(SelectCategoryRecipes(book, {}).empty());
}

TEST_F(CookbookPrintTest, RecipeInCategoryReadsTheIdsUpToTheFirstZero) {
  const int bread = PositionOf("Banana Bread");
  EXPECT_TRUE(RecipeInCategory(book, bread, 1));
  EXPECT_TRUE(RecipeInCategory(book, bread, 2));
  EXPECT_FALSE(RecipeInCategory(book, bread, 3));
  EXPECT_FALSE(RecipeInCategory(book, bread, 0));
  EXPECT_TRUE(RecipeInCategory(book, PositionOf("Plain Rice"), 0));
  // A zero ends the list of ids, so the id of category 3 placed behind it is not seen.
  book.Entry(bread).categoryIds = {0, book.categories[3].id, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(RecipeInCategory(book, bread, 3));
  // A recipe position or category number beyond the book gives false rather than an error.
  EXPECT_FALSE(RecipeInCategory(book, 99, 0));
  EXPECT_FALSE(RecipeInCategory(book, bread, 99));
}

// The cut is at the last opening parenthesis, so "Pies (Sweet) (3)" loses just its count. Text
// without one is trimmed and otherwise kept.
TEST(CategoryRowNameTest, TheTextUpToItsLastParenthesisTrimmed) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"Cakes (2)", "Cakes"},
                                                                   {"* Non categorized Recipes (1)",
                                                                    "* Non categorized Recipes"},
                                                                   {"Pies (Sweet) (3)", "Pies (Sweet)"},
                                                                   {" Plain ", "Plain"}};
  for (const auto& [text, name] : cases) EXPECT_EQ(CategoryRowName(text), name) << text;
}

TEST_F(CookbookPrintTest, NothingChosenOrNoRecipeSelectedIsNoWork) {
  CookbookPrintChoices none;
  // Complete recipes are on by default, which later tests rely on, so choosing nothing means
  // turning them off.
  none.completeRecipes = false;
  EXPECT_FALSE(CookbookRunHasWork(none, recipes));
  CookbookPrintChoices index = none;
  index.recipeIndex = true;
  EXPECT_TRUE(CookbookRunHasWork(index, recipes));
  for (CookbookRecipeRow& row : recipes) row.selected = false;
  EXPECT_FALSE(CookbookRunHasWork(index, recipes));
}

TEST_F(CookbookPrintTest, ARecipeIndexAloneListsTheTitlesWithoutPagesOnTheFirstPage) {
  CookbookPrintChoices choices;
  choices.completeRecipes = false;
  choices.recipeIndex = true;
  // Position 2 is Corn Bread, which must then be missing from the index. As no recipe is printed,
  // there is no page number to put after the titles.
  recipes[2].selected = false;
  RunCookbookPrint(book, recipes, rows, allCategories, choices, "", false, nullptr);
  ASSERT_EQ(env.printer.jobs.size(), 1U);
  EXPECT_EQ(env.printer.jobTitles[0], "Cookbook: Dinners");
  const std::vector<std::vector<std::string>> sheets = testing::NonBlankSheets(env.printer);
  ASSERT_EQ(sheets.size(), 1U);
  EXPECT_NE(std::find(sheets[0].begin(), sheets[0].end(), "Dinners"), sheets[0].end());
  EXPECT_EQ(IndexLines("Recipe Index"),
            (std::vector<std::string>{"Apple Cake", "Banana Bread", "Plain Rice", "Tomato Soup"}));
}

TEST_F(CookbookPrintTest, TheIndexesGiveThePageEachRecipeStartedOn) {
  CookbookPrintChoices choices;
  choices.onePerPage = true;
  choices.recipeIndex = choices.categoryIndex = choices.namesByCategory = true;
  std::vector<uint16_t> pages;
  {
    // The block destroys the job, and so finishes it, before the printer is read; pages is
    // declared outside to outlive it.
    TXPrinter job(nullptr, "Cookbook: Dinners", nullptr, false, false);
    pages = PrintCookbookPages(job, book, recipes, rows, allCategories, choices, "");
  }
  // With one recipe per page the page is the position in title order plus one, so Cakes gets 1 and
  // 2 from Apple Cake and Banana Bread.
  EXPECT_EQ(pages, (std::vector<uint16_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(IndexLines("Recipe Index"), (std::vector<std::string>{"Apple Cake, 1", "Banana Bread, 2", "Corn Bread, 3",
                                                                   "Plain Rice, 4", "Tomato Soup, 5"}));
  EXPECT_EQ(IndexLines("Category Index"), (std::vector<std::string>{"* Non categorized Recipes, 4", "Breads, 2, 3",
                                                                     "Cakes, 1, 2", "Soups, 5"}));
  EXPECT_EQ(IndexLines("Recipe Names by Category Index"),
            (std::vector<std::string>{"* Non categorized Recipes", "Plain Rice, 4", "Breads", "Banana Bread, 2",
                                      "Corn Bread, 3", "Cakes", "Apple Cake, 1", "Banana Bread, 2", "Soups",
                                      "Tomato Soup, 5"}));
  // The recipes are indented under their category by four en widths.
  const std::vector<PrintedText> printed = PrintedTexts(env.printer);
  // The category index prints "Soups, 5", so the bare "Soups" is the heading in the names index.
  // The text after it is Tomato Soup, indented by 4 widths of 10.
  const auto name = std::find_if(printed.begin(), printed.end(), [](const PrintedText& t) { return t.text == "Soups"; });
  ASSERT_NE(name, printed.end());
  EXPECT_EQ(name->x, 0);
  EXPECT_EQ(std::next(name)->x, 4 * 10);
}

TEST_F(CookbookPrintTest, RecipesOnOnePageGiveThatPageOnceAndOnlySelectedCategoriesAreListed) {
  CookbookPrintChoices choices;
  choices.categoryIndex = true;
  // onePerPage is off and the recipes share page 1: Breads has two recipes there, yet the page is
  // listed once. Rows 1 and 3 are chosen, so Cakes and the non categorized row stay out.
  RunCookbookPrint(book, recipes, rows, {false, true, false, true}, choices, "", false, nullptr);
  EXPECT_EQ(IndexLines("Category Index"), (std::vector<std::string>{"Breads, 1", "Soups, 1"}));
  EXPECT_FALSE(engine::Settings().oneRecipePerPage);
}

TEST_F(CookbookPrintTest, ACategoryLineTooWideGoesOnAfterFiveBlanks) {
  CookbookPrintChoices choices;
  choices.onePerPage = true;
  choices.categoryIndex = true;
  // Apple Cake, Banana Bread and Corn Bread again and again: the Cakes line runs past 65 characters.
  std::vector<CookbookRecipeRow> many;
  // This makes 36 recipes on 36 pages. Each third one is Corn Bread, which is not in Cakes, so the
  // line skips 3, 6, 9 and so on and ends with 34, 35. Its 24 numbers would take 5 + 6 * 3 + 18 *
  // 4 = 95 characters, too many for one line of 65.
  for (int i = 0; i < 12; ++i) many.insert(many.end(), recipes.begin(), recipes.begin() + 3);
  RunCookbookPrint(book, many, rows, {false, false, true, false}, choices, "", false, nullptr);
  const std::vector<std::string> lines = IndexLines("Category Index");
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_TRUE(lines[0].starts_with("Cakes, 1, 2, 4, 5, 7, 8"));
  EXPECT_LE(lines[0].size(), 65U);
  EXPECT_TRUE(lines[1].starts_with("     ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with(", 34, 35")) << lines[1];
}

TEST_F(CookbookPrintTest, ATitlePageComesFirstAndDoesNotCount) {
  CookbookPrintChoices choices;
  choices.titlePage = true;
  choices.recipeIndex = true;
  RunCookbookPrint(book, {recipes[0]}, rows, allCategories, choices, "Our Dinners", false, nullptr);
  const std::vector<std::vector<std::string>> sheets = testing::NonBlankSheets(env.printer);
  ASSERT_GE(sheets.size(), 2U);
  EXPECT_EQ(sheets[0], std::vector<std::string>{"Our Dinners"});
  EXPECT_EQ(sheets[1].front(), "Apple Cake");
  // The recipe is on the second sheet, but the title page takes no number, so the index gives 1.
  EXPECT_EQ(IndexLines("Recipe Index"), std::vector<std::string>{"Apple Cake, 1"});
  // The choice is expected to remain in the engine's settings after the run.
  EXPECT_TRUE(engine::Settings().printTitlePage);
}

}  // namespace
}  // namespace kb::printing
