// The mail form's recipes from the program's windows: selections, drags and the Add Recipes
// picker.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "controls/dialogs/testing/modal.h"
#include "controls/hlistbox.h"
#include "frontends/email.h"
#include "shell/openrec.h"
#include "shell/rclipbrd.h"
#include "shell/rclipside.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using controls::testing::WhenModalShows;

// Gives each test two cookbooks, of three and two recipes, and a fresh recipe clipboard. The
// clipboard's data is freed before the base fixture is torn down.
class MailSourcesTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    MakeCookbook("SOUPS.KWB", "Soups", {"Bisque", "Chowder", "Stew"});
    MakeCookbook("MAINS.KWB", "Mains", {"Roast", "Ham"});
    CreateRecipeClipboardData();
  }
  void TearDown() override {
    FreeRecipeClipboardData();
    DocumentWindowTest::TearDown();
  }
  // One line per row: the shown title, a space and the text of the recipe item behind it, which
  // the tests expect to be the cookbook's full path.
  static std::vector<std::string> Listed(const frontends::TfrmMail& form) {
    std::vector<std::string> lines;
    for (int row = 0; row < form.lstRecipes->count(); ++row)
      lines.push_back(form.lstRecipes->item(row)->text().toStdString() + " " + form.RecipeItem(row).text());
    return lines;
  }
};

TEST_F(MailSourcesTest, TheFormTakesTheSelectionsOfCookbookAndClipboardWindows) {
  TCookbookWindow* soups = OpenWindow("SOUPS.KWB");
  TCookbookWindow* mains = OpenWindow("MAINS.KWB");
  mains->SelectAllRecipes();
  mains->AddClipBtnClick();
  RecipeClipboardWindow()->SelectAll();
  soups->SelectAllRecipes();
  ASSERT_NE(frontends::InstalledMailRecipeSources(), nullptr);
  // The form collects the selections as it is made, so everything must be selected before this
  // line.
  frontends::TfrmMail form;
  std::vector<std::string> listed = Listed(form);
  // Sorted because the order of the windows isn't under test. Three soups, two mains from their
  // cookbook and the same two from the clipboard make seven lines: duplicates are kept.
  std::sort(listed.begin(), listed.end());
  const std::string soupsFile = PathOf("SOUPS.KWB");
  const std::string mainsFile = PathOf("MAINS.KWB");
  EXPECT_EQ(listed, (std::vector<std::string>{"Bisque " + soupsFile, "Chowder " + soupsFile, "Ham " + mainsFile,
                                              "Ham " + mainsFile, "Roast " + mainsFile, "Roast " + mainsFile,
                                              "Stew " + soupsFile}));
  frontends::MailRecipeSources& sources = *frontends::InstalledMailRecipeSources();
  EXPECT_TRUE(sources.IsRecipeDragSource(soups->CategoryBox));
  EXPECT_TRUE(sources.IsRecipeDragSource(RecipeClipboardWindow()->RecipeBox));
  EXPECT_FALSE(sources.IsRecipeDragSource(soups->OpenBtn));
  // With one of three rows deselected, a drag from the recipe list carries the two still selected,
  // while one from the category box carries all three.
  soups->RecipeBox->SetSelected(0, false);
  EXPECT_EQ(sources.DraggedRecipes(soups->CategoryBox).size(), 3u);  // every listed recipe
  EXPECT_EQ(sources.DraggedRecipes(soups->RecipeBox).size(), 2u);
}

TEST_F(MailSourcesTest, RecipesComesFromTheAddRecipesPicker) {
  OpenWindow("MAINS.KWB");
  frontends::TfrmMail form;
  // Registered before the click, which doesn't return until the picker is closed.
  WhenModalShows<TOpenRecipeDlg>([](TOpenRecipeDlg* dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add Recipes"));
    dialog->RecipesBox->SetSelected(0, true);
    dialog->RecipesBox->SetSelected(1, true);
    // The rows were selected from code, so the click signal is sent by hand to let the dialog
    // react as it would to a user.
    emit dialog->RecipesBox->Click();
    dialog->bnOk->click();
  });
  form.bnRecipesClick();
  EXPECT_EQ(Listed(form), (std::vector<std::string>{"Ham " + PathOf("MAINS.KWB"), "Roast " + PathOf("MAINS.KWB")}));
}

}  // namespace
}  // namespace kb::shell
