// The Open Recipe dialog: its cookbooks (open ones, and those on disk when asked), the recipes
// of the chosen one, the choice, and the cookbooks it opens for the listing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "controls/dialogs/testing/modal.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "shell/openrec.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using controls::testing::WhenModalShows;

TEST(CookbookLines, OpenOnesFirstThenFoundOnesNotListedOrOpenAlready) {
  // A line is the title, a tab and the path of the file.
  const std::vector<CookbookLine> open = {{"Soups\t/b/SOUPS.KWB", true}};
  // One found line after another tests a rule: the first differs from the open cookbook only in
  // case, the second is new, the third is refused by isOpen and the last has no tab and path. Only
  // the second is added, so two lines result.
  const std::vector<std::string> found = {"SOUPS\t/b/soups.kwb", "Mains\t/b/MAINS.KWB", "Mains\t/b/./MAINS.KWB",
                                          "Broken"};
  const auto isOpen = [](const std::string& file) { return file == "/b/./MAINS.KWB"; };
  EXPECT_EQ(CookbookLines(open, found, false, isOpen).size(), 1u);
  const std::vector<CookbookLine> lines = CookbookLines(open, found, true, isOpen);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "Mains\t/b/MAINS.KWB");
  EXPECT_FALSE(lines[1].open);
}

// IncludeUnopened is static and outlives a dialog, so it is reset before and after each test;
// otherwise one test's choice would change the list another one sees.
class OpenRecipeTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    TOpenRecipeDlg::IncludeUnopened = false;
    MakeCookbook("SOUPS.KWB", "Soups", {"Bisque", "Chowder", "Stew"});
    MakeCookbook("MAINS.KWB", "Mains", {"Roast"});
    MakeCookbook("SIDES.KWB", "Sides", {"Beans", "Rice"});
  }
  void TearDown() override {
    TOpenRecipeDlg::IncludeUnopened = false;
    DocumentWindowTest::TearDown();
  }

  // Matches by prefix because the rest of a line is not known to the caller, and gives the first
  // match or -1 when there is none.
  static int Item(const controls::THListBox& list, const std::string& prefix) {
    for (int i = 0; i < list.Items().Count(); ++i)
      if (list.Items().Get(i).starts_with(prefix)) return i;
    return -1;
  }
  // Sets the index before emitting Click, so that whoever handles the signal reads the new choice.
  static void Choose(controls::THListBox& list, int item) {
    list.SetItemIndex(item);
    emit list.Click();
  }
};

TEST_F(OpenRecipeTest, ListsOpenCookbooksAndOpensTheChosenRecipe) {
  OpenWindow("SOUPS.KWB");
  // The handler is arranged before the menu item is triggered, because the trigger does not return
  // until the modal dialog is closed by the click on OK.
  WhenModalShows<TOpenRecipeDlg>([this](TOpenRecipeDlg* dialog) {
    EXPECT_EQ(dialog->CookbooksBox->Items().Count(), 1);
    EXPECT_EQ(dialog->NumRecipes->text(), QStringLiteral("3"));
    EXPECT_FALSE(dialog->bnOk->isEnabled());
    QTest::keyClicks(dialog->RecipeNameEd, "ch");
    EXPECT_TRUE(dialog->bnOk->isEnabled());
    // Positions count from one: "ch" finds Chowder, the second of Bisque, Chowder and Stew.
    EXPECT_EQ(dialog->ChosenPosition, 2);
    dialog->bnOk->click();
  });
  window_->Item(MenuId::OpenRecipe)->trigger();
  ASSERT_EQ(recipeWindows_.size(), 1u);
  EXPECT_EQ(recipeWindows_[0]->RecipeRecord().title, "Chowder");
}

TEST_F(OpenRecipeTest, UnopenedCookbooksAreOpenedForTheListingAndClosedAgain) {
  OpenWindow("SOUPS.KWB");
  TOpenRecipeDlg dialog(window_.get());
  WhenModalShows<TOpenRecipeDlg>([this](TOpenRecipeDlg* shown) {
    shown->IncludeUnopenedBtn->click();
    ASSERT_EQ(shown->CookbooksBox->Items().Count(), 3);
    Choose(*shown->CookbooksBox, Item(*shown->CookbooksBox, "Mains"));
    EXPECT_EQ(shown->NumRecipes->text(), QStringLiteral("1"));
    // Soups, open from the start, and Mains, opened just to list its recipes.
    EXPECT_EQ(engine::Documents().DocumentCount(), 2);
    Choose(*shown->CookbooksBox, Item(*shown->CookbooksBox, "Sides"));
    EXPECT_EQ(engine::Documents().DocumentCount(), 2);  // Mains was closed again
    EXPECT_EQ(engine::Documents().DocumentTitle(1), "Sides");
    // The open cookbook is the one listed for Soups, never a second copy of it.
    Choose(*shown->CookbooksBox, Item(*shown->CookbooksBox, "Soups"));
    // Going back to Soups does not close Sides yet; the count drops to one only after the dialog
    // has ended.
    EXPECT_EQ(engine::Documents().DocumentCount(), 2);
    Choose(*shown->RecipesBox, 0);
    EXPECT_EQ(shown->ChosenCookbook, engine::Documents().DocumentObject(0));
    shown->CancelBtn->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(engine::Documents().DocumentCount(), 1);
  EXPECT_TRUE(TOpenRecipeDlg::IncludeUnopened);  // remembered for the next showing
}

TEST_F(OpenRecipeTest, TheAddRecipesFormPicksSeveralRecipesOfOpenCookbooksOnly) {
  // Set on purpose: the single line expected below shows that the adding form leaves unopened
  // cookbooks out even when the flag asks for them.
  TOpenRecipeDlg::IncludeUnopened = true;
  OpenWindow("SIDES.KWB");
  TOpenRecipeDlg dialog(window_.get());
  dialog.UseForAddingRecipes();
  WhenModalShows<TOpenRecipeDlg>([](TOpenRecipeDlg* shown) {
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Add Recipes"));
    EXPECT_EQ(shown->CookbooksBox->Items().Count(), 1);
    shown->RecipesBox->SetSelected(0, true);
    shown->RecipesBox->SetSelected(1, true);
    // One Click after both selections is enough, since the titles are read from the whole
    // selection.
    emit shown->RecipesBox->Click();
    shown->bnOk->click();
  });
  ASSERT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedTitles(), (std::vector<std::string>{"Beans", "Rice"}));
  EXPECT_EQ(dialog.CookbookLineText(), "Sides\t" + PathOf("SIDES.KWB"));
}

}  // namespace
}  // namespace kb::shell
