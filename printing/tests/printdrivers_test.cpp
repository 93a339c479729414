/*
 * Runs recipe, menu and meal plan jobs on the test environment's printer and checks which texts
 * land on which sheet, and in what order. RunRecipePrintJob takes its recipes from cookbook
 * positions, open windows or clipboard lines, while RunPlanPrintJob takes a request that holds
 * entries, lines and their items. Both get their shopping list from the maker that the fixture
 * installs. PrintRecipeWithNutrition, on which a single recipe can be printed or added to a list,
 * is also called directly.
 */
#include "printing/printdrivers.h"

#include <gtest/gtest.h>

#include "drivertesting.h"
#include "engine/registry.h"
#include "goldentext.h"

namespace kb::printing {
namespace {

using testing::DriverTest;
using testing::PrintedText;
using testing::PrintedTexts;
using Sheets = std::vector<std::vector<std::string>>;

// Stands in for the shopping list window: counts what is added, prints one line.
class FakeShoppingList : public JobShoppingList {
 public:
  // The driver is handed the list as a unique_ptr and may have destroyed it before the test looks.
  // What happened is therefore written to vectors that belong to the fixture and outlive the list.
  explicit FakeShoppingList(std::vector<std::string>& added, std::vector<int>& printedOnPages)
      : added_(added), printedOnPages_(printedOnPages) {}
  void AddRecipeRecord(const engine::Recipe& recipe, int16_t) override { added_.push_back(recipe.title); }
  void AddFoodItems(const std::vector<PlanLine>&, int) override {}
  void Print(TXPrinter& job, std::string_view title) override {
    // The page number is noted before printing, so it is the page the list starts on. The line
    // below shows how many recipes had been added by then.
    printedOnPages_.push_back(job.PageNumber);
    job.PrintLine(0, std::string(title) + " of " + std::to_string(added_.size()), 1);
  }

 private:
  std::vector<std::string>& added_;
  std::vector<int>& printedOnPages_;
};

class PrintDriversTest : public DriverTest {
 protected:
  PrintDriversTest() {
    // The maker holds a pointer to this fixture, so the destructor has to clear it; a later call
    // would otherwise use a dead object.
    JobShoppingListMaker() = [this] { return std::make_unique<FakeShoppingList>(added, listPages); };
  }
  ~PrintDriversTest() override { JobShoppingListMaker() = nullptr; }

  void MakeDinners() { MakeCookbook({}, {{"Apple Pie", {}}, {"Beef Stew", {}}, {"Corn Bread", {}}}); }

  // The y of `text` on the first sheet it is on.
  static int YOf(const std::vector<PrintedText>& printed, const std::string& text) {
    for (const PrintedText& t : printed)
      if (t.text == text) return t.y;
    // A missing text fails the test but still returns a number, so that the caller's subtraction
    // can go on.
    ADD_FAILURE() << "not printed: " << text;
    return 0;
  }

  std::vector<std::string> added;
  std::vector<int> listPages;
};

TEST(CopiesTest, TheLeadingNumberAndAtLeastOne) {
  // The number at the front counts and the rest is ignored, so "2 copies" gives 2. "two" has no
  // such number, and 0 and -3 are below the minimum, so these give 1.
  const std::vector<std::pair<std::string, int>> cases = {{"", 1}, {"two", 1}, {"0", 1}, {"-3", 1}, {"3", 3},
                                                           {"2 copies", 2}};
  for (const auto& [text, copies] : cases) EXPECT_EQ(CopiesFromText(text), copies) << "\"" << text << "\"";
}

TEST_F(PrintDriversTest, ASelectionPrintsInRowOrderSkippingWhatCannotBeFetched) {
  MakeDinners();
  // The book has three recipes, so 99 finds nothing and is passed over without ending the run. The
  // other two print in the order given here, not in the order of the book.
  CookbookRecipes recipes(book, {PositionOf("Corn Bread"), 99, PositionOf("Apple Pie")});
  RunRecipePrintJob("Selected Recipes", nullptr, false, false, recipes, RecipeRun::kSelection, {});
  EXPECT_EQ(env.printer.jobTitles, std::vector<std::string>{"Selected Recipes"});
  EXPECT_EQ(testing::NonBlankSheets(env.printer), (Sheets{{"Corn Bread", "Apple Pie"}}));
}

TEST_F(PrintDriversTest, ASelectionIsSeparatedByOneLineMoreThanAllOpenRecipes) {
  engine::Recipe first = testing::NamedRecipe("Apple Pie");
  engine::Recipe second = testing::NamedRecipe("Beef Stew");
  auto gap = [&](RecipeRun run) {
    WindowRecipes recipes({[&] { return &first; }, [&] { return &second; }});
    // The number of jobs before the run is the index of the job about to be added, so each call
    // measures its own output.
    const size_t job = env.printer.jobs.size();
    RunRecipePrintJob("Recipes", nullptr, false, false, recipes, run, {});
    const std::vector<PrintedText> printed = PrintedTexts(env.printer, job);
    return YOf(printed, "Beef Stew") - YOf(printed, "Apple Pie");
  };
  const int allOpen = gap(RecipeRun::kAllOpenRecipes);
  const int selection = gap(RecipeRun::kSelection);
  // This job is recorded for preview and serves only to read the line height that the distances
  // are measured in.
  TXPrinter probe(nullptr, "Probe", nullptr, false, true);
  // All open recipes are 3 lines apart, so a selection comes to 4: the name's line and 3 blank
  // ones.
  EXPECT_EQ(selection - allOpen, probe.LineHeight);
  EXPECT_EQ(allOpen, 3 * probe.LineHeight);  // the name's line and 2 blank ones
}

TEST_F(PrintDriversTest, OneRecipePerPageStartsEveryLaterRecipeOnANewPage) {
  MakeDinners();
  // The setting must be in place before the job runs.
  engine::Settings().oneRecipePerPage = true;
  CookbookRecipes recipes(book, {PositionOf("Apple Pie"), PositionOf("Beef Stew"), PositionOf("Corn Bread")});
  RunRecipePrintJob("Selected Recipes", nullptr, false, false, recipes, RecipeRun::kSelection, {});
  EXPECT_EQ(testing::NonBlankSheets(env.printer), (Sheets{{"Apple Pie"}, {"Beef Stew"}, {"Corn Bread"}}));
}

TEST_F(PrintDriversTest, TheShoppingListIsFilledOnceAndPrintedAfterEachCopy) {
  engine::Recipe pie = testing::NamedRecipe("Apple Pie");
  WindowRecipes recipes({[&] { return &pie; }});
  PrintChoices choices;
  choices.copies = 2;
  choices.withShoppingList = true;
  RunRecipePrintJob("Recipe Apple Pie", nullptr, false, false, recipes, RecipeRun::kOneRecipe, choices);
  // One entry for two copies: the list is filled once only. Filling it again for the second copy
  // would make its line read "Shopping List of 2".
  EXPECT_EQ(added, std::vector<std::string>{"Apple Pie"});
  EXPECT_EQ(testing::NonBlankSheets(env.printer),
            (Sheets{{"Apple Pie"}, {"Shopping List of 1"}, {"Apple Pie"}, {"Shopping List of 1"}}));
  // Page numbers start again with every copy.
  EXPECT_EQ(listPages, (std::vector<int>{2, 2}));
}

TEST_F(PrintDriversTest, CopiesWithoutAListFollowOnNewPagesAndTheLastLeavesNoBlankPage) {
  engine::Recipe pie = testing::NamedRecipe("Apple Pie");
  WindowRecipes recipes({[&] { return &pie; }});
  PrintChoices choices;
  choices.copies = 3;
  RunRecipePrintJob("Recipe Apple Pie", nullptr, false, false, recipes, RecipeRun::kOneRecipe, choices);
  EXPECT_EQ(testing::NonBlankSheets(env.printer), (Sheets{{"Apple Pie"}, {"Apple Pie"}, {"Apple Pie"}}));
  // The choices leave the shopping list off, so the recipe must not be added to one either.
  EXPECT_TRUE(added.empty());
}

TEST_F(PrintDriversTest, ClipboardLinesAreFetchedFromTheirCookbookFilesWhichCloseAfterwards) {
  MakeDinners();
  // The second line names a recipe the book does not have and the third a file that does not
  // exist. Both are skipped, and the fourth still prints after them.
  ClipboardRecipes recipes({{"Beef Stew", "Dinners", CookbookFile()},
                            {"Gone Recipe", "Dinners", CookbookFile()},
                            {"Apple Pie", "Missing", (env.folder / "MISSING.KWB").string()},
                            {"Apple Pie", "Dinners", CookbookFile()}});
  RunRecipePrintJob("Selected Recipes", nullptr, false, false, recipes, RecipeRun::kSelection, {});
  EXPECT_EQ(testing::NonBlankSheets(env.printer), (Sheets{{"Beef Stew", "Apple Pie"}}));
  // The cookbooks were opened for this job alone, so none may stay open once it is done.
  EXPECT_EQ(engine::Documents().DocumentCount(), 0);
}

TEST_F(PrintDriversTest, TheAnalysisFollowsTheRecipeUnderItsTitle) {
  // The full analysis also depends on this setting, not on the arguments of the call alone.
  engine::Settings().printCompleteNutrition = true;
  engine::Recipe pie = testing::NamedRecipe("Apple Pie");
  {
    TXPrinter job(nullptr, "Recipe", nullptr, false, false);
    PrintRecipeWithNutrition(job, pie, true, true, nullptr, true, 0);
  }
  const std::vector<std::string> texts = testing::NonBlankSheets(env.printer).at(0);
  // Stops the test before texts[0] is read from a list that is too short.
  ASSERT_GE(texts.size(), 2U);
  EXPECT_EQ(texts[0], "Apple Pie");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Nutritional Analysis"), texts.end());
}

TEST_F(PrintDriversTest, AddingToTheListWithoutPrintingPrintsNothing) {
  engine::Recipe pie = testing::NamedRecipe("Apple Pie");
  FakeShoppingList list(added, listPages);
  {
    TXPrinter job(nullptr, "Menu", nullptr, false, false);
    // The third argument is false, so nothing is printed, but the recipe still goes to the list.
    // This list is passed in directly and does not come from the maker.
    PrintRecipeWithNutrition(job, pie, false, true, &list, true, 4);
    // Checked while the job is still open: the print position must not have moved from the top of
    // the page.
    EXPECT_TRUE(job.AtPageTop());
  }
  EXPECT_EQ(added, std::vector<std::string>{"Apple Pie"});
}

}  // namespace
}  // namespace kb::printing

namespace kb::printing {
namespace {

// Adds an item to `items` and returns a line that points to it. The container is a deque because
// adding at its end leaves earlier elements where they are; with a vector, growth could leave the
// lines already made pointing to freed memory. The caller must keep `items` alive as long as the
// lines.
PlanLine Line(std::deque<engine::TLineItemInfo>& items, std::string text, uint8_t kind, double amount = 0,
              std::string unit = "", bool perServing = true, std::string file = "") {
  engine::TLineItemInfo& item = items.emplace_back();
  item.SetKind(kind);
  item.SetAmount(amount);
  item.SetUnit(unit);
  item.SetPerServing(perServing);
  // The item's own text holds the path of the cookbook file, while the name to print is kept in
  // the line.
  item.SetText(file);
  return PlanLine{std::move(text), &item};
}

TEST(PlanLinesTest, EachKindPrintsItsOwnText) {
  std::deque<engine::TLineItemInfo> items;
  // Only food items get an amount and a unit before the name and a note after it. The amount is
  // written as a fraction, 1.5 as "1 1/2", and the flag chooses between serving and meal. A line
  // without an item gives an empty text.
  const std::pair<PlanLine, std::string> cases[] = {
      {Line(items, "Leek Soup", engine::kRecipeItem), "Leek Soup"},
      {Line(items, "Candles", engine::kTextItem), "Candles"},
      {Line(items, "Lunch", engine::kMenuItem), "Lunch"},
      {Line(items, "Milk", engine::kFoodItem, 1.5, "cups", true), "1 1/2 cups Milk (per serving)"},
      {Line(items, "Bread", engine::kFoodItem, 1, "loaf", false), "1 loaf Bread (per meal)"},
      {PlanLine{"No item", nullptr}, ""},
  };
  for (const auto& [line, text] : cases) EXPECT_EQ(PlanLineText(line), text) << line.text;
  // Months count from 1, so 3 is March, and the day is written without a leading zero.
  EXPECT_EQ(PlanDayHeading(1996, 3, 7), "Thursday, March 7, 1996");
  EXPECT_EQ(PlanDayHeading(2027, 2, 1), "Monday, February 1, 2027");
}

TEST_F(PrintDriversTest, AMealPlanPrintsOneHeadingPerDayThenItsRecipesAndTheList) {
  MakeDinners();
  PlanPrintRequest plan;
  plan.isMenu = false;
  plan.title = "Week";
  // Both meals fall on the same day, so the date may be printed once only. Meal 0 prints as
  // "Breakfast" and meal 2 as "Dinner".
  for (const int meal : {0, 2}) {
    PlanPrintEntry entry;
    entry.year = 1996;
    entry.month = 3;
    entry.day = 7;
    entry.meal = meal;
    entry.servings = "02";
    // The item is stored in plan.items, not in the entry. The entry can therefore be copied into
    // the plan below and its line still points to a living item.
    entry.lines.push_back(Line(plan.items, meal == 0 ? "Apple Pie" : "Beef Stew", engine::kRecipeItem, 0, "", true,
                               CookbookFile()));
    plan.entries.push_back(entry);
  }
  PrintChoices choices;
  choices.withRecipes = true;
  choices.withShoppingList = true;
  RunPlanPrintJob("Meal Plan Week", nullptr, false, false, plan, choices);
  const Sheets sheets = testing::NonBlankSheets(env.printer);
  // The plan, the recipes and the list take one sheet each; the check also guards the indexes used
  // below.
  ASSERT_EQ(sheets.size(), 3u);
  EXPECT_EQ(std::count(sheets[0].begin(), sheets[0].end(), "Thursday, March 7, 1996"), 1);
  for (const char* text : {"Week", "Breakfast", "Dinner", "Serves: 02", "Apple Pie", "Beef Stew"})
    EXPECT_NE(std::find(sheets[0].begin(), sheets[0].end(), text), sheets[0].end()) << text;
  EXPECT_EQ(sheets[1], (std::vector<std::string>{"Apple Pie", "Beef Stew"}));
  EXPECT_EQ(sheets[2], (std::vector<std::string>{"Shopping List of 2"}));
  // The list is filled with the recipes of both meals in the order of the plan.
  EXPECT_EQ(added, (std::vector<std::string>{"Apple Pie", "Beef Stew"}));
}

TEST_F(PrintDriversTest, AMenuWithoutRecipesOrListEndsAfterItsItems) {
  PlanPrintRequest menu;
  // isMenu keeps its default here, whereas the meal plan test sets it to false. The lines belong
  // to the request itself and not to dated entries.
  menu.title = "Lunch";
  menu.servings = "04";
  menu.lines = {Line(menu.items, "Soup", engine::kRecipeItem), Line(menu.items, "Bread", engine::kTextItem)};
  // The empty choices ask for neither recipes nor a list, so the single sheet with the items is
  // the whole job.
  RunPlanPrintJob("Menu Lunch", nullptr, false, false, menu, {});
  const Sheets sheets = testing::NonBlankSheets(env.printer);
  ASSERT_EQ(sheets.size(), 1u);
  for (const char* text : {"Lunch", "Serves: 04", "Soup", "Bread"})
    EXPECT_NE(std::find(sheets[0].begin(), sheets[0].end(), text), sheets[0].end()) << text;
}

}  // namespace
}  // namespace kb::printing
