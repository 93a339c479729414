// The recipe clipboard window: gathering recipes from cookbook windows, opening them, removing
// lines, deleting the recipes from their cookbooks, and the clipboard kept between runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "controls/hlistbox.h"
#include "shell/rclipbrd.h"
#include "shell/rclipside.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;

// Both cookbooks hold a "Stew", so a clipboard that told recipes apart by title alone would lose
// one of them and fail the tests.
class RecipeClipboardTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    MakeCookbook("SOUPS.KWB", "Soups", {"Bisque", "Chowder", "Stew"});
    MakeCookbook("MAINS.KWB", "Mains", {"Roast", "Stew"});
    // Comes after the base set-up because the clipboard's file, RCLIPBRD.DAT, is kept in that
    // fixture's folder.
    CreateRecipeClipboardData();
  }
  void TearDown() override {
    // Freeing a changed clipboard writes its file, so this has to run while the base fixture still
    // stands.
    FreeRecipeClipboardData();
    DocumentWindowTest::TearDown();
  }

  // Adds these recipes of a cookbook window, as its Add to Clipboard button does.
  void AddToClipboard(TCookbookWindow& window, const std::vector<std::string>& titles) {
    std::vector<int> positions;
    engine::TCookbook& cookbook = *window.Cookbook();
    for (const std::string& title : titles) {
      int number = 0;
      int position = -1;
      // ASSERT_TRUE returns from this helper alone: an unknown title adds nothing and is reported,
      // but the calling test goes on.
      ASSERT_TRUE(cookbook.FindRecipe(title, -1, number, position)) << title;
      positions.push_back(position);
    }
    InstalledRecipeClipboard()->AddRecipes(cookbook, positions);
  }

  static std::vector<std::string> Lines(const TRecipeClipboard& clipboard) {
    std::vector<std::string> lines;
    for (int i = 0; i < clipboard.RecipeBox->Items().Count(); ++i) {
      const ClipboardItem item = clipboard.GetItem(i);
      lines.push_back(item.title + " (" + item.cookbookTitle + ")");
    }
    return lines;
  }

  // Adds to the selection without clearing it first. ShowStatus follows because the selection was
  // set from code; the Open button is disabled while nothing is selected, and click() on a
  // disabled button does nothing.
  static void Select(TRecipeClipboard& clipboard, std::initializer_list<int> lines) {
    for (const int line : lines) clipboard.RecipeBox->SetSelected(line, true);
    clipboard.ShowStatus();
  }

  // Opens the file with a cookbook of its own, so the count is what was stored and not what some
  // window holds. A file that does not open gives -1, which no real count can equal.
  static int RecipeCount(const std::string& file) {
    engine::TCookbook book;
    return book.Open(file, false) == engine::kStateValid ? book.RecipeCount() : -1;
  }
};

TEST_F(RecipeClipboardTest, AddToClipboardListsTheRecipesOnceWithTheirCookbooks) {
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  TCookbookWindow* mains = OpenWindow("MAINS.KWB");
  AddToClipboard(*soups, {"Stew", "Bisque"});
  AddToClipboard(*soups, {"Bisque"});
  AddToClipboard(*mains, {"Stew"});
  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  ASSERT_NE(clipboard, nullptr);
  // Sorted by title, not by order of adding. The second "Bisque" of Soups adds no line, while
  // "Stew" stays twice because its cookbooks differ.
  EXPECT_EQ(Lines(*clipboard), (std::vector<std::string>{"Bisque (Soups)", "Stew (Soups)", "Stew (Mains)"}));
  EXPECT_EQ(clipboard->lbListed->text(), QStringLiteral("0 recipes selected of 3 listed"));
  EXPECT_FALSE(clipboard->OpenBtn->isEnabled());
  EXPECT_TRUE(InstalledRecipeClipboard()->HoldsRecipe("Bisque", PathOf("SOUPS.KWB")));
  EXPECT_FALSE(InstalledRecipeClipboard()->HoldsRecipe("Bisque", PathOf("MAINS.KWB")));
}

TEST_F(RecipeClipboardTest, TheClipboardIsKeptBetweenRunsOnlyWhenItChanged) {
  // Nothing has been added yet, so this first release must leave no file behind.
  FreeRecipeClipboardData();
  EXPECT_FALSE(fs::exists(folder_ / "RCLIPBRD.DAT"));
  CreateRecipeClipboardData();
  AddToClipboard(*OpenWindow("SOUPS.KWB"), {"Chowder"});
  FreeRecipeClipboardData();
  // The 0 after the tab is the number of the cookbook in the last part of the file, where each
  // cookbook takes two lines, its title and then its path.
  EXPECT_EQ(ReadFile("RCLIPBRD.DAT"), std::string(kRecipeClipboardHeader) + "\r\n" + kRecipeClipboardSeparator +
                                          "\r\nChowder\t0\r\n" + kRecipeClipboardSeparator + "\r\nSoups\r\n" +
                                          PathOf("SOUPS.KWB") + "\r\n");
  CreateRecipeClipboardData();
  EXPECT_EQ(Lines(*GetRecipeClipboardWindow()), (std::vector<std::string>{"Chowder (Soups)"}));
}

TEST_F(RecipeClipboardTest, WindowMenuShowsItAndSelectAllAndRemoveLeaveTheRecipes) {
  window_->Item(MenuId::RecipeClipboardItem)->trigger();
  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  ASSERT_NE(clipboard, nullptr);
  AddToClipboard(*OpenWindow("SOUPS.KWB"), {"Bisque", "Stew"});
  // Select All works on the active window, and opening a cookbook window can take the activation
  // away, so the clipboard is activated and the menu refreshed before the item is read.
  window_->ClientArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(clipboard->parentWidget()));
  window_->UpdateMenuState();
  ASSERT_TRUE(window_->Item(MenuId::SelectAll)->isEnabled());
  window_->Item(MenuId::SelectAll)->trigger();
  EXPECT_EQ(clipboard->lbListed->text(), QStringLiteral("2 recipes selected of 2 listed"));
  clipboard->RemoveBtn->click();
  EXPECT_TRUE(Lines(*clipboard).empty());
  // Removing the last entry also empties the list of cookbooks; the cookbook itself still has its
  // three recipes.
  EXPECT_EQ(clipboard->Data().CookbookCount(), 0);
  EXPECT_EQ(OpenWindow("SOUPS.KWB")->Cookbook()->RecipeCount(), 3);
}

TEST_F(RecipeClipboardTest, OpenOpensTheSelectedRecipesInRecipeWindows) {
  AddToClipboard(*OpenWindow("SOUPS.KWB"), {"Bisque", "Stew"});
  AddToClipboard(*OpenWindow("MAINS.KWB"), {"Roast"});
  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  // The lines are Bisque, Roast, Stew, so 0 and 1 come from different cookbooks.
  Select(*clipboard, {0, 1});
  clipboard->OpenBtn->click();
  ASSERT_EQ(recipeWindows_.size(), 2u);
  EXPECT_EQ(recipeWindows_[0]->RecipeRecord().title, "Bisque");
  EXPECT_EQ(recipeWindows_[1]->RecipeRecord().title, "Roast");
  EXPECT_EQ(recipeWindows_[1]->Cookbook()->Title(), "Mains");
}

TEST_F(RecipeClipboardTest, DeleteAsksOnceAndDeletesFromEachCookbook) {
  AddToClipboard(*OpenWindow("SOUPS.KWB"), {"Bisque", "Stew"});
  AddToClipboard(*OpenWindow("MAINS.KWB"), {"Roast"});
  // Closing the cookbook windows forces the delete to open the files itself. Deleting inside the
  // loop is possible because subWindowList returns a copy of the list.
  for (QMdiSubWindow* sub : window_->ClientArea()->subWindowList())
    if (WindowKindOf(sub) == kCookbookWindow) delete sub;
  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  Select(*clipboard, {0, 1, 2});
  messages_.answers = {platform::mrNo};
  clipboard->DeleteClipboardRecipes();
  EXPECT_EQ(Lines(*clipboard).size(), 3u);
  messages_.answers = {platform::mrYes};
  const size_t before = messages_.shown.size();
  clipboard->DeleteClipboardRecipes();
  // One question covers three recipes in two cookbooks.
  EXPECT_EQ(messages_.shown.size(), before + 1);
  EXPECT_TRUE(Lines(*clipboard).empty());
  // Soups had three recipes and loses two; Mains had two and loses one.
  EXPECT_EQ(RecipeCount(PathOf("SOUPS.KWB")), 1);
  EXPECT_EQ(RecipeCount(PathOf("MAINS.KWB")), 1);
  EXPECT_EQ(engine::Documents().DocumentCount(), 0);  // what the delete opened it closed again
}

TEST_F(RecipeClipboardTest, DeleteNeverTakesACookbookOfTheSameTitleAndNamesAMovedOne) {
  AddToClipboard(*OpenWindow("SOUPS.KWB"), {"Bisque"});
  AddToClipboard(*OpenWindow("MAINS.KWB"), {"Roast"});
  for (QMdiSubWindow* sub : window_->ClientArea()->subWindowList())
    if (WindowKindOf(sub) == kCookbookWindow) delete sub;
  // Soups moved into a folder of its own; another cookbook titled "Mains" replaced MAINS.KWB.
  fs::create_directories(folder_ / "moved");
  // The new folder needs a free space figure of its own, here 2^30 bytes, because the delete has
  // to write to the moved cookbook.
  resources_.diskFree[folder_ / "moved"] = int64_t{1} << 30;
  fs::rename(folder_ / "SOUPS.KWB", folder_ / "moved" / "SOUPS.KWB");
  fs::remove(folder_ / "MAINS.KWB");
  MakeCookbook("OTHER.KWB", "Mains", {"Roast"});
  // With no remembered search folder, finding the moved file cannot rest on an earlier search.
  window_->LastSearchFolder.clear();
  TRecipeClipboard* clipboard = RecipeClipboardWindow();
  Select(*clipboard, {0, 1});
  messages_.answers = {platform::mrYes};
  clipboard->DeleteClipboardRecipes();
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find(PathOf("SOUPS.KWB") + " was found as " + PathOf("moved/SOUPS.KWB")),
            std::string::npos);
  // The moved cookbook is matched by its file name and loses Bisque, 3 to 2. OTHER.KWB keeps its
  // Roast: an equal title is not enough to delete from it.
  EXPECT_EQ(RecipeCount(PathOf("moved/SOUPS.KWB")), 2);
  EXPECT_EQ(RecipeCount(PathOf("OTHER.KWB")), 1);
  // The Roast line goes as well, although no recipe was deleted for it.
  EXPECT_TRUE(Lines(*clipboard).empty());
}

TEST_F(RecipeClipboardTest, RecipesDroppedFromACookbookWindowAreAdded) {
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  TRecipeClipboard* clipboard = GetRecipeClipboardWindow();
  for (int i = 0; i < soups->RecipeBox->Items().Count(); ++i) soups->RecipeBox->SetSelected(i, true);
  bool accept = false;
  clipboard->RecipeBox->OnDragOver(*clipboard->RecipeBox, soups->RecipeBox, 0, 0, controls::dsDragMove, accept);
  EXPECT_TRUE(accept);
  // accept is still true from the call before, so the false below shows that the handler clears it
  // itself for a source other than the recipe list.
  clipboard->RecipeBox->OnDragOver(*clipboard->RecipeBox, soups->CategoryBox, 0, 0, controls::dsDragMove, accept);
  EXPECT_FALSE(accept);
  clipboard->RecipeBoxDragDrop(*clipboard->RecipeBox, soups->RecipeBox, 0, 0);
  EXPECT_EQ(Lines(*clipboard).size(), 3u);
}

}  // namespace
}  // namespace kb::shell
