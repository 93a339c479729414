#include "planning/mealplan.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "controls/calgrid.h"
#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "controls/dialogs/helpfile.h"
#include "planning/day.h"
#include "planning/mkslfor.h"
#include "planning/shoplist.h"
#include "planning/menu.h"
#include "planningfolder.h"

namespace kb::planning {
namespace {

class MealPlanTest : public testing::PlanningFolderTest {};

// Builds a dish as a drop would bring it. The name of the file it refers to is kept as the info's
// text, and stays empty for a dish that refers to none.
MenuItemLine Dish(std::string text, uint8_t kind, std::string file = "") {
  MenuItemLine dish;
  dish.text = std::move(text);
  dish.info.SetKind(kind);
  dish.info.SetText(file);
  return dish;
}

// A null list, as for a meal without an entry, gives an empty vector, so callers can compare
// without a check of their own.
std::vector<std::string> Lines(const THStringList* lines) {
  std::vector<std::string> texts;
  for (int i = 0; lines != nullptr && i < lines->Count(); ++i) texts.push_back(lines->Get(i));
  return texts;
}

TEST_F(MealPlanTest, AnEntryIsWrittenAsTheFileLaysItOutAndReadsBack) {
  MealPlanData plan;
  plan.title = "March";
  MealEntry entry;
  entry.year = 1996;
  entry.month = 3;
  entry.day = 7;
  entry.meal = 2;
  entry.servings = "02";
  entry.dishes = {Dish("Leek Soup", engine::kRecipeItem, "SOUPS.KWB")};
  plan.entries = {entry};
  // The 2 after the servings "02" is the entry's line count, and it includes the servings line:
  // one dish gives 1 + 1 = 2. Each dish then takes six lines: text, file, kind, amount, unit and
  // the per-serving flag.
  EXPECT_EQ(FormatMealPlan(plan),
            "MealPlan200\r\nMarch\r\n1996\r\n3\r\n7\r\n2\r\n02\r\n2\r\nLeek Soup\r\nSOUPS.KWB\r\n1\r\n0\r\n\r\n1\r\n");
  MealPlanData read;
  ASSERT_EQ(ParseMealPlan(FormatMealPlan(plan), read), MealPlanReadStatus::Ok);
  ASSERT_EQ(read.entries.size(), 1u);
  EXPECT_EQ(read.entries[0].dishes[0].info.text(), "SOUPS.KWB");
}

TEST_F(MealPlanTest, DamagedDatesCountsAndDishesAreRefused) {
  // The head alone is a valid plan with no entries, so the refusals below come from what is added
  // to it.
  const std::string head = "MealPlan200\r\nP\r\n";
  const std::string dish = "Soup\r\n\r\n1\r\n0\r\n\r\n1\r\n";
  // Since the count includes the servings line, 0 is impossible, 2 fits the one dish given, and 3
  // promises a second dish that the text does not hold. The day row is 30 February: the day is
  // checked against its month, not just against 31.
  const struct {
    std::string text;
    MealPlanReadStatus status;
  } cases[] = {
      {"MealPlan200 \r\nP\r\n", MealPlanReadStatus::NotMealPlan},
      {head, MealPlanReadStatus::Ok},
      {head + "996\r\n3\r\n7\r\n2\r\n01\r\n2\r\n" + dish, MealPlanReadStatus::Damaged},   // year
      {head + "1996\r\n2\r\n30\r\n2\r\n01\r\n2\r\n" + dish, MealPlanReadStatus::Damaged},  // day
      {head + "1996\r\n3\r\n7\r\n4\r\n01\r\n2\r\n" + dish, MealPlanReadStatus::Damaged},   // meal
      {head + "1996\r\n3\r\n7\r\n2\r\n01\r\n0\r\n", MealPlanReadStatus::Damaged},          // count
      {head + "1996\r\n3\r\n7\r\n2\r\n01\r\n3\r\n" + dish, MealPlanReadStatus::Damaged},   // cut short
      {head + "1996\r\n3\r\n7\r\n2\r\n01\r\n2\r\n" + dish, MealPlanReadStatus::Ok},
  };
  for (const auto& c : cases) {
    MealPlanData plan;
    EXPECT_EQ(ParseMealPlan(c.text, plan), c.status) << c.text;
  }
}

TEST_F(MealPlanTest, APlanWrittenReadsBackIntoANewWindowWithItsReferences) {
  TfrmMealPlan written;
  // Date and meal have to be set before the dishes are added, as they decide which entry receives
  // them.
  written.SetDate(EncodeDate(1996, 3, 7));
  written.SelectMeal(2);
  written.AddDishes({Dish("Leek Soup", engine::kRecipeItem, "SOUPS.KWB"), Dish("Lunch", engine::kMenuItem, "L.MU")});
  EXPECT_TRUE(written.Calendar.Modified());
  ASSERT_TRUE(written.WriteMealPlanFile(Path("MARCH.MP"), "March"));
  EXPECT_FALSE(written.Calendar.Modified());

  TfrmMealPlan read;
  ASSERT_TRUE(read.ReadMealPlanFile(Path("MARCH.MP")));
  EXPECT_EQ(read.Title, "March");
  // Reading sorts the references by the kind of dish: a recipe's file goes to the cookbooks, an
  // embedded menu's file to the menus.
  EXPECT_EQ(read.CookbookFiles, (std::vector<std::string>{"SOUPS.KWB"}));
  EXPECT_EQ(read.MenuFiles, (std::vector<std::string>{"L.MU"}));
  EXPECT_EQ(Lines(read.Calendar.GetItems(1996, 3, 7, 2)), (std::vector<std::string>{"01", "Leek Soup", "Lunch"}));
  EXPECT_EQ(read.Month(), 3) << "the plan opens on its first entry's month";

  // A count of 5 promises four dishes, but the text ends right after it.
  WriteFile("BAD.MP", "MealPlan200\r\nP\r\n1996\r\n3\r\n7\r\n2\r\n01\r\n5\r\n");
  messages_.shown.clear();
  EXPECT_FALSE(read.ReadMealPlanFile(Path("BAD.MP")));
  EXPECT_EQ(Shown(), (std::vector<std::string>{kDamagedMealPlanText}));
}

TEST_F(MealPlanTest, DroppedDishesReuseAnEmptyLastLineAndAnUnsavedMenuIsRefused) {
  TfrmMealPlan plan;
  plan.SetDate(EncodeDate(1997, 1, 5));
  // Leaves an entry with one blank dish. The next drop fills that line instead of adding another,
  // so the entry has two lines and not three.
  plan.AddDishes({Dish("", engine::kTextItem)});
  plan.AddDishes({Dish("Pea Soup", engine::kRecipeItem, "SOUPS.KWB")});
  EXPECT_EQ(Lines(plan.CurrentEntry()), (std::vector<std::string>{"01", "Pea Soup"}));

  TfrmMenu unsaved;
  unsaved.Title = "Brunch";
  // The menu's name panel stands for the whole menu as a drag source. This menu has no FileName,
  // so the plan would have nothing to refer to; it is refused and the entry keeps its two lines.
  plan.lstMealDragDrop(unsaved.pnlMenuName);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"You cannot embed the menu document, Brunch, until it is saved."}));
  EXPECT_EQ(Lines(plan.CurrentEntry()).size(), 2u);

  TfrmMenu saved;
  // Setting the FileName is enough for the menu to count as saved; the test never writes the file.
  saved.FileName = Path("BRUNCH.MU").string();
  saved.Title = "Brunch";
  plan.lstMealDragDrop(saved.egFood);
  EXPECT_EQ(Lines(plan.CurrentEntry()), (std::vector<std::string>{"01", "Pea Soup", "Brunch"}));

  plan.lstMeal->SetSelected(0, true);
  plan.DeleteSelectedDishes();
  EXPECT_EQ(Lines(plan.CurrentEntry()), (std::vector<std::string>{"01", "Brunch"}));
}

TEST_F(MealPlanTest, MonthsTurnOverTheYearAndTheCaptionFollows) {
  TfrmMealPlan plan;
  plan.Title = "Winter";
  plan.SetDate(EncodeDate(1996, 12, 15));
  plan.bnNextMonthClick();
  EXPECT_EQ(plan.Year(), 1997);
  EXPECT_EQ(plan.Month(), 1);
  EXPECT_TRUE(plan.windowTitle().startsWith("Winter ")) << plan.windowTitle().toStdString();
  EXPECT_TRUE(plan.windowTitle().endsWith(", 1997"));
  plan.bnPrevMonthClick();
  EXPECT_EQ(plan.Month(), 12);
  // A plan without a title gets the general wording in its place.
  EXPECT_EQ(MealPlanCaption("", "March", 1996), "Meal Plan for March, 1996");
}

TEST_F(MealPlanTest, TheFirstColumnIsSundayAndNamesShortenWithTheWindow) {
  // Qt numbers the days from Monday as 1 to Sunday as 7, while the grid begins with Sunday. Only
  // column 0 needs mapping; the others equal their Qt number.
  EXPECT_EQ(QtDayOfColumn(0), 7);
  EXPECT_EQ(QtDayOfColumn(1), 1);
  EXPECT_EQ(QtDayOfColumn(6), 6);
  // The last two rows share the width 252: a weekday still keeps one letter there, while a weekend
  // day loses its name altogether.
  const struct {
    int width;
    bool weekEnd;
    int length;
  } cases[] = {{400, true, 3}, {379, false, 2}, {309, false, 1}, {252, false, 1}, {252, true, 0}};
  for (const auto& c : cases) EXPECT_EQ(DayNameLength(c.width, c.weekEnd), c.length) << c.width;
}

TEST_F(MealPlanTest, TheDayPlannerShowsTheMealAndWritesItBack) {
  TfrmMealPlan plan;
  plan.SetDate(EncodeDate(1996, 3, 7));
  plan.SelectMeal(1);
  plan.OpenDayForm();
  ASSERT_NE(plan.DayForm, nullptr);
  EXPECT_EQ(plan.DayForm->ServingsText(), "01");
  EXPECT_EQ(plan.DayForm->egFood->RowCount(), 1);
  // Committing the untouched planner still creates the entry, with the default servings and one
  // blank dish. The "Toast" added next takes over that blank line and so shows up in row 0.
  plan.CommitDayForm();
  EXPECT_EQ(Lines(plan.Calendar.GetItems(1996, 3, 7, 1)), (std::vector<std::string>{"01", ""}));

  plan.AddDishes({Dish("Toast", engine::kTextItem)});
  plan.OpenDayForm();
  TfrmDay* day = plan.DayForm;
  EXPECT_EQ(day->egFood->Cells(0, 0), "Toast");
  // Zero servings are not written back: the commit turns "00" into "01".
  day->edServes->setText("00");
  day->egFood->SetRowCount(2);
  day->egFood->SetCells(0, 1, "Jam");
  day->egFoodGlyphClick(3, 1);  // the food glyph
  plan.CommitDayForm();
  EXPECT_EQ(Lines(plan.CurrentEntry()), (std::vector<std::string>{"01", "Toast", "Jam"}));
  // The info objects run parallel to the lines, so grid row 1 is found at index 2, after the
  // servings line.
  EXPECT_EQ(static_cast<engine::TLineItemInfo*>(plan.CurrentEntry()->GetObject(2))->kind(), engine::kFoodItem);
}

}  // namespace
}  // namespace kb::planning

namespace kb::planning {
namespace {

TEST_F(MealPlanTest, EachPlanningWindowOpensItsOwnHelpTopic) {
  TfrmMenu menu;
  TfrmMealPlan plan;
  TfrmShoppingList list;
  // The basic list is the same class as the ordinary one. Only OpenBasicShoppingList makes it
  // differ, and the help topic has to follow that state and not the class.
  TfrmShoppingList basic;
  OpenBasicShoppingList(basic);
  TfrmMakeSLFor makeFor;
  const std::pair<const QWidget*, int> cases[] = {{&menu, 18}, {&plan, 20}, {&list, 21}, {&basic, 89}, {&makeFor, 75}};
  for (const auto& [window, context] : cases) EXPECT_EQ(controls::HelpContextOf(window), context);
}

}  // namespace
}  // namespace kb::planning
