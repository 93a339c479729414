#include "shell/planwind.h"

#include <gtest/gtest.h>

#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "planning/menufile.h"
#include "shell/plancmds.h"
#include "shell/shopwind.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

class MenuWindowTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    InstallPlanningCommands(*window_);
    planning::LoadMenuLists();
  }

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
  menu->egFoodDragDrop(cookbook->RecipeBox);
  ASSERT_EQ(menu->Items().size(), 2u);
  EXPECT_EQ(menu->Items()[1].text, "Pea");
  EXPECT_EQ(menu->Items()[1].info.text(), PathOf("SOUPS.KWB"));

  menu->FileName = PathOf("LUNCH.MU");
  window_->RunCommand(MenuId::SaveItem);
  EXPECT_FALSE(menu->Modified);
  ASSERT_EQ(planning::MenuNames().Count(), 1);
  delete menu->parentWidget();
  CloseCookbookWindow(cookbook);
  FlushDeletes();

  ASSERT_NE(OpenDocumentFile(PathOf("LUNCH.MU")), nullptr);
  ASSERT_NE(Active<TMenuWindow>(), nullptr);
  EXPECT_EQ(Active<TMenuWindow>()->Items().size(), 2u);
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
  for (const planning::ShoppingRow& row : list->Rows()) amounts.push_back(row[planning::kColAmount]);
  // Each recipe serves 4 with 1/2, 1 and 1 1/2 cups: twice that, for both recipes.
  EXPECT_EQ(amounts, (std::vector<std::string>{"2", "4", "6"}));
}

TEST_F(MenuWindowTest, AMissingRecipeIsReportedAndTheOthersStillGoIn) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Leek"});
  OpenWindow("SOUPS.KWB");
  window_->RunCommand(MenuId::NewMenu);
  TMenuWindow* menu = Active<TMenuWindow>();
  planning::MenuItemLine gone;
  gone.text = "Gone";
  gone.info.SetKind(engine::kRecipeItem);
  gone.info.SetText(PathOf("SOUPS.KWB"));
  planning::MenuItemLine leek = gone;
  leek.text = "Leek";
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
