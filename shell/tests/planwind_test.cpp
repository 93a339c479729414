/*
 * Drives the menu and meal plan windows through the main window's commands, with recipes taken
 * from a cookbook window's list. A command acts on the main window, and the tests then look up its
 * result as the active MDI child, so each lookup has to follow its command directly. Menus and
 * plans are filled by calling the drop handlers, saved under a name set beforehand, and turned
 * into shopping lists whose amounts are compared as text. The last test needs no window: it writes
 * small planning files and checks how the engine recognises them.
 */
#include "shell/planwind.h"

#include <gtest/gtest.h>

#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "engine/filekinds.h"
#include "planning/menufile.h"
#include "shell/plancmds.h"
#include "shell/shopwind.h"
#include <QDialog>

#include "controls/dialogs/testing/modal.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

class MenuWindowTest : public testing::DocumentWindowTest {
 protected:
  // The base runs first because the next line dereferences window_.
  void SetUp() override {
    DocumentWindowTest::SetUp();
    InstallPlanningCommands(*window_);
    planning::LoadMenuLists();
  }

  // Answers null both when no child window is active and when the active one is of another type,
  // so a non-null check after a command proves that the expected window opened and also came to
  // the front.
  template <typename Window>
  Window* Active() const {
    QMdiSubWindow* active = window_->ClientArea()->activeSubWindow();
    return active != nullptr ? dynamic_cast<Window*>(active->widget()) : nullptr;
  }

  static void SelectAll(TCookbookWindow& window) {
    for (int i = 0; i < window.RecipeBox->Items().Count(); ++i) window.RecipeBox->SetSelected(i, true);
  }
};

TEST_F(MenuWindowTest, RecipesDroppedFromACookbookWindowAreSavedAndOpenAgainWithTheirCookbook) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Leek", "Pea"});
  TCookbookWindow* cookbook = OpenWindow("SOUPS.KWB");
  ASSERT_NE(cookbook, nullptr);
  SelectAll(*cookbook);
  window_->RunCommand(MenuId::NewMenu);
  TMenuWindow* menu = Active<TMenuWindow>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(window_->CurrentMenuState().Enabled(MenuId::SaveAs));
  ASSERT_TRUE(menu->AcceptsSource(cookbook->RecipeBox));
  // The drop handler is called directly with the list as its source, so no mouse drag has to be
  // simulated.
  menu->egFoodDragDrop(cookbook->RecipeBox);
  ASSERT_EQ(menu->Items().size(), 2u);
  EXPECT_EQ(menu->Items()[1].text, "Pea");
  // Each menu line carries the path of its cookbook as well as the title. Without it the reopened
  // menu could not find its recipes.
  EXPECT_EQ(menu->Items()[1].info.text(), PathOf("SOUPS.KWB"));

  menu->FileName = PathOf("LUNCH.MU");
  window_->RunCommand(MenuId::SaveItem);
  EXPECT_FALSE(menu->Modified);
  ASSERT_EQ(planning::MenuNames().Count(), 1);
  // Deleting the MDI frame deletes the menu inside it, so `menu` must not be used from here on.
  // The cookbook window is closed too, otherwise the count of one at the end would prove nothing.
  delete menu->parentWidget();
  CloseCookbookWindow(cookbook);
  FlushDeletes();

  ASSERT_NE(OpenDocumentFile(PathOf("LUNCH.MU")), nullptr);
  ASSERT_NE(Active<TMenuWindow>(), nullptr);
  EXPECT_EQ(Active<TMenuWindow>()->Items().size(), 2u);
  // Both lines name the same cookbook, so one window is expected and not two.
  EXPECT_EQ(CookbookWindows().size(), 1u) << "the menu's cookbook opens with it";
}

TEST_F(MenuWindowTest, MakeShoppingListFromAMenuAddsItsRecipesForItsServings) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Leek", "Pea"});
  TCookbookWindow* cookbook = OpenWindow("SOUPS.KWB");
  SelectAll(*cookbook);
  window_->RunCommand(MenuId::NewMenu);
  TMenuWindow* menu = Active<TMenuWindow>();
  menu->egFoodDragDrop(cookbook->RecipeBox);
  menu->edServes->setText("08");
  window_->RunCommand(MenuId::MakeShoppingList);
  auto* list = Active<TShoppingListWindow>();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> amounts;
  // Equal ingredients of the two recipes share a row, which gives three rows and not six. For the
  // first, 1/2 cup for 4 becomes 1 cup for 8, and two recipes make 2.
  for (const planning::ShoppingRow& row : list->Rows()) amounts.push_back(row[planning::kColAmount]);
  // Each recipe serves 4 with 1/2, 1 and 1 1/2 cups: twice that, for both recipes.
  EXPECT_EQ(amounts, (std::vector<std::string>{"2", "4", "6"}));
}

TEST_F(MenuWindowTest, AMissingRecipeIsReportedAndTheOthersStillGoIn) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Leek"});
  OpenWindow("SOUPS.KWB");
  window_->RunCommand(MenuId::NewMenu);
  TMenuWindow* menu = Active<TMenuWindow>();
  // The path is that of a real cookbook and just the title is unknown, so it is the search for the
  // recipe that fails, not the opening of the file.
  planning::MenuItemLine gone;
  gone.text = "Gone";
  gone.info.SetKind(engine::kRecipeItem);
  gone.info.SetText(PathOf("SOUPS.KWB"));
  planning::MenuItemLine leek = gone;
  leek.text = "Leek";
  // The missing recipe stands first, so the rows of Leek show that the work went on after the
  // failure.
  menu->SetItems({gone, leek});
  window_->RunCommand(MenuId::MakeShoppingList);
  auto* list = Active<TShoppingListWindow>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Rows().size(), 3u);
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown[0].text, std::string(planning::kRecipeNotFoundText) + "Gone");
}

}  // namespace
}  // namespace kb::shell

namespace kb::shell {
namespace {

using MealPlanWindowTest = MenuWindowTest;

TEST_F(MealPlanWindowTest, RecipesOnTwoDaysMakeOneConsolidatedShoppingList) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Leek", "Pea"});
  TCookbookWindow* cookbook = OpenWindow("SOUPS.KWB");
  window_->RunCommand(MenuId::NewMealPlan);
  TMealPlanWindow* plan = Active<TMealPlanWindow>();
  ASSERT_NE(plan, nullptr);
  EXPECT_FALSE(window_->CurrentMenuState().Enabled(MenuId::ShiftMealPlanDates)) << "an empty plan has nothing to shift";
  // Day 3 takes row 0, Leek, and day 4 takes row 1, Pea.
  for (const int day : {3, 4}) {
    plan->SetDate(EncodeDate(2026, 5, day));
    // Clears the row chosen for the day before; otherwise Leek would be dropped on day 4 as well
    // and raise the amounts below.
    cookbook->RecipeBox->Perform(controls::LB_SETCURSEL, -1);
    cookbook->RecipeBox->SetSelected(day - 3, true);
    plan->lstMealDragDrop(cookbook->RecipeBox);
  }
  ASSERT_NE(plan->Calendar.GetItems(2026, 5, 4, 0), nullptr);
  EXPECT_EQ(plan->Calendar.GetItems(2026, 5, 4, 0)->Get(1), "Pea");
  plan->FileName = PathOf("MAY.MP");
  // The save command goes to the main window and not to the plan, so the plan is made the active
  // child first.
  window_->ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(plan->parentWidget()));
  window_->RunCommand(MenuId::SaveItem);
  EXPECT_FALSE(plan->Calendar.Modified());
  window_->UpdateMenuState();
  EXPECT_TRUE(window_->CurrentMenuState().Enabled(MenuId::ShiftMealPlanDates));

  // Registered before the command, because the command does not return until its dialog is closed.
  // Accepting at once keeps the dialog's initial choices.
  controls::testing::WhenModalShows<QDialog>([](QDialog* dialog) { dialog->accept(); });
  window_->RunCommand(MenuId::MakeShoppingList);
  auto* list = Active<TShoppingListWindow>();
  ASSERT_NE(list, nullptr);
  std::vector<std::string> amounts;
  // 1/2 cup for four servings is 1/8 for one, and the two recipes together give 1/4. The other
  // rows follow in the same way: 1 cup gives 1/2, and 1 1/2 cups give 3/4.
  for (const planning::ShoppingRow& row : list->Rows()) amounts.push_back(row[planning::kColAmount]);
  // Each recipe for its own four servings: the plan's meals serve one ("01").
  EXPECT_EQ(amounts, (std::vector<std::string>{"1/4", "1/2", "3/4"}));
}

}  // namespace
}  // namespace kb::shell

namespace kb::shell {
namespace {

TEST_F(MenuWindowTest, TheFileDialogKnowsThePlanningFilesByKindAndLongName) {
  const struct {
    const char* name;
    const char* text;
    int kind;
    const char* longName;
  } cases[] = {{"LUNCH.MU", "Menu100\r\nSunday Lunch\r\n01\r\n0\r\n", engine::kKindMenu, "Sunday Lunch"},
               {"WEEK.MP", "MealPlan200\r\nFirst Week\r\n", engine::kKindMealPlan, "First Week"},
               {"SHOP.SL", "ShoppingList100\r\nSaturday\r\n0\r\n7\r\n", engine::kKindShoppingList, "Saturday"}};
  for (const auto& c : cases) {
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // GetFileKind reads it.
    std::ofstream(PathOf(c.name)) << c.text;
    // Declared inside the loop so that a name left from the case before cannot satisfy the check.
    std::string longName;
    uint16_t version = 0;
    EXPECT_EQ(engine::GetFileKind(PathOf(c.name), longName, version), c.kind) << c.name;
    EXPECT_EQ(longName, c.longName) << c.name;
  }
}

}  // namespace
}  // namespace kb::shell
