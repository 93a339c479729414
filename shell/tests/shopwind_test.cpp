/*
 * Drives the shopping list window through menu commands and checks the rows, the Modified flag and
 * the number of windows left behind. A test runs a MenuId on window_, picks up the resulting
 * window with ActiveList and reads one column of it with Column. The lists come from an empty new
 * document, from recipes chosen in a cookbook or shown in a recipe window, or from a saved file.
 * The shopping list commands must be installed before a command is run.
 */
#include "shell/shopwind.h"

#include <gtest/gtest.h>

#include "controls/egrid.h"
#include "controls/hlistbox.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using planning::ShoppingRow;

class ShoppingListWindowTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    InstallShoppingListCommands(*window_);
  }

  // Null when no window is active or the active one is of another type, so tests assert on it
  // before reading rows.
  TShoppingListWindow* ActiveList() const {
    QMdiSubWindow* active = window_->ClientArea()->activeSubWindow();
    return active != nullptr ? dynamic_cast<TShoppingListWindow*>(active->widget()) : nullptr;
  }

  static std::vector<std::string> Column(const TShoppingListWindow& list, int col) {
    std::vector<std::string> cells;
    for (const ShoppingRow& row : list.Rows()) cells.push_back(row[static_cast<size_t>(col)]);
    return cells;
  }
};

TEST_F(ShoppingListWindowTest, NewShoppingListIsADocumentWindowWithItsMenu) {
  window_->RunCommand(MenuId::NewShoppingList);
  TShoppingListWindow* list = ActiveList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Kind(), kShoppingListWindow);
  for (const MenuId id : {MenuId::SortbyItem, MenuId::SortbyStoreLocation, MenuId::RemoveRecipeNames,
                          MenuId::SaveItem, MenuId::SaveAs, MenuId::AddBasicShoppingList})
    EXPECT_TRUE(window_->CurrentMenuState().Enabled(id)) << MenuItem(id).name;
}

TEST_F(ShoppingListWindowTest, MakeShoppingListFromACookbookSelectionMergesTheRecipes) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Leek", "Onion", "Pea"});
  TCookbookWindow* cookbook = OpenWindow("SOUPS.KWB");
  ASSERT_NE(cookbook, nullptr);
  // Position -1 clears the selection, so the recipes used are exactly those picked in the loop:
  // Leek and Pea, without Onion.
  cookbook->RecipeBox->Perform(controls::LB_SETCURSEL, -1);
  for (int i = 0; i < cookbook->RecipeBox->Items().Count(); ++i)
    if (cookbook->Cookbook()->Entry(cookbook->SlotOf(i)).title != "Onion") cookbook->RecipeBox->SetSelected(i, true);
  window_->RunCommand(MenuId::MakeShoppingList);
  TShoppingListWindow* list = ActiveList();
  ASSERT_NE(list, nullptr);
  // Both recipes bring the same three ingredients, so the list has three rows rather than six, and
  // Notes joins the two titles with a comma.
  EXPECT_EQ(Column(*list, planning::kColIngredient),
            (std::vector<std::string>{"Ingredient 1", "Ingredient 2", "Ingredient 3"}));
  EXPECT_EQ(Column(*list, planning::kColAmount), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(*list, planning::kColNotes), (std::vector<std::string>{"Leek,Pea", "Leek,Pea", "Leek,Pea"}));
  EXPECT_TRUE(list->Modified);

  window_->RunCommand(MenuId::RemoveRecipeNames);
  EXPECT_EQ(Column(*list, planning::kColNotes), (std::vector<std::string>{"", "", ""}));
}

TEST_F(ShoppingListWindowTest, MakeShoppingListFromARecipeWindowTakesItsEditsFirst) {
  MakeCookbook("SOUPS.KWB", "Soups", {"Leek"});
  ASSERT_TRUE(OpenRecipeByTitle("Leek", PathOf("SOUPS.KWB")));
  ASSERT_EQ(recipeWindows_.size(), 1u);
  // Stands for a title typed but not yet saved. TransferHeader(1) moves it into the record, so
  // finding it in Notes shows that the transfer came before the list was made.
  recipeWindows_[0]->editedTitle = "Leek and Potato";
  window_->RunCommand(MenuId::MakeShoppingList);
  TShoppingListWindow* list = ActiveList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(recipeWindows_[0]->headerTransfers, 1);
  EXPECT_EQ(recipeWindows_[0]->lineTransfers, 1);
  EXPECT_EQ(Column(*list, planning::kColNotes),
            (std::vector<std::string>{"Leek and Potato", "Leek and Potato", "Leek and Potato"}));
}

TEST_F(ShoppingListWindowTest, ASavedListOpensFromItsFileAndADamagedOneOpensNothing) {
  window_->RunCommand(MenuId::NewShoppingList);
  TShoppingListWindow* list = ActiveList();
  ASSERT_NE(list, nullptr);
  list->SetRows({ShoppingRow{"", "", "2", "cup", "Flour", "Baking", "Bread"}});
  list->FileName = PathOf("WEEK.SL");
  window_->RunCommand(MenuId::SaveItem);
  EXPECT_FALSE(list->Modified);
  // Deleting the subwindow deletes the list inside it and leaves `list` dangling, so the reopened
  // window is fetched with ActiveList.
  delete list->parentWidget();

  ASSERT_NE(OpenDocumentFile(PathOf("WEEK.SL")), nullptr);
  ASSERT_NE(ActiveList(), nullptr);
  EXPECT_EQ(ActiveList()->Rows(), (std::vector<ShoppingRow>{ShoppingRow{"", "", "2", "cup", "Flour", "Baking", "Bread"}}));

  std::ofstream(PathOf("BAD.SL")) << "ShoppingList100\r\nT\r\nlots\r\n7\r\n";
  const int windows = WindowCount();
  EXPECT_EQ(OpenDocumentFile(PathOf("BAD.SL")), nullptr);
  EXPECT_EQ(WindowCount(), windows);
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, planning::kDamagedListText);
}

TEST_F(ShoppingListWindowTest, CloseAllKeepsAModifiedListWhenTheUserCancels) {
  window_->RunCommand(MenuId::NewShoppingList);
  ActiveList()->Modified = true;
  messages_.answers = {platform::mrCancel};
  window_->CloseAllClick();
  // Closed windows are deleted by a deferred event; without this flush, a list closed despite the
  // Cancel would still be counted.
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 1);
  messages_.answers = {platform::mrNo};
  window_->CloseAllClick();
  FlushDeletes();
  EXPECT_EQ(WindowCount(), 0);
}

}  // namespace
}  // namespace kb::shell
