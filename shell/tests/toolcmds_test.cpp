// The Import, Mail and Tools commands: which of them the menus offer, and that they reach the
// windows they open.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "base/compare.h"
#include "controls/dialogs/testing/modal.h"
#include "frontends/gallery.h"
#include "planning/winelist.h"
#include "shell/filectls.h"
#include "shell/opensave.h"
#include "shell/tests/windowtesting.h"
#include "shell/toolcmds.h"

namespace kb::shell {
namespace {

namespace fs = std::filesystem;
using controls::testing::WhenModalShows;

// The picture lists are shared by the whole program. They are cleared after each test, or a
// picture added in one would leave Utensils enabled in another.
class ToolCommandsTest : public testing::DocumentWindowTest {
 protected:
  void TearDown() override {
    frontends::PictureNames().Clear();
    frontends::PictureFiles().Clear();
    testing::DocumentWindowTest::TearDown();
  }
};

TEST_F(ToolCommandsTest, TheToolsAreOfferedAndUtensilsOnlyWithPictures) {
  for (MenuId id : {MenuId::WineList, MenuId::Gallery, MenuId::Glossary, MenuId::Seasonings, MenuId::Substitutions,
                    MenuId::VideoTips, MenuId::YieldsEquivalents})
    EXPECT_TRUE(window_->Item(id)->isEnabled()) << MenuItem(id).name;
  // No pictures are known and no cookbook is open yet; the steps below supply one and then the
  // other and watch the matching item become enabled.
  EXPECT_FALSE(window_->Item(MenuId::Utensils)->isEnabled());
  EXPECT_FALSE(window_->Item(MenuId::ImportRecipes)->isEnabled());
  EXPECT_FALSE(window_->Item(MenuId::Lookup)->isEnabled());  // only in a recipe window

  ASSERT_TRUE(frontends::AddPair(frontends::PictureNames(), frontends::PictureFiles(), "Whisk", "WHISK.BMP"));
  // AddPair changes the two lists alone, so the menu has to be asked to look at them again.
  window_->UpdateMenuState();
  EXPECT_TRUE(window_->Item(MenuId::Utensils)->isEnabled());

  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder"});
  ASSERT_NE(OpenWindow("SOUPS.KWB"), nullptr);
  EXPECT_TRUE(window_->Item(MenuId::ImportRecipes)->isEnabled());
}

TEST_F(ToolCommandsTest, WineListOpensOnTheProgramFolder) {
  QString shown;
  // The callback has to be registered first: RunCommand does not return until the modal dialog is
  // dismissed.
  WhenModalShows<planning::TWineListDlg>([&shown](planning::TWineListDlg* dialog) {
    shown = dialog->windowTitle();
    dialog->reject();
  });
  window_->RunCommand(MenuId::WineList);
  EXPECT_EQ(shown, "Wine List");
  bool created = false;
  // The folder is scanned with SameText, so the file is found whatever letter case its name has on
  // disk.
  for (const auto& entry : fs::directory_iterator(folder_))
    created = created || SameText(entry.path().filename().string(), "WINE.LST");
  EXPECT_TRUE(created);
}

TEST_F(ToolCommandsTest, ImportAsksForTheFileOfTheActiveCookbookAndCancelImportsNothing) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder"});
  TCookbookWindow* cookbookWindow = OpenWindow("SOUPS.KWB");
  ASSERT_NE(cookbookWindow, nullptr);
  // The checks sit inside the callback and would be skipped silently if no dialog came up; this
  // flag turns that into a failure.
  bool asked = false;
  WhenModalShows<TFileCtrls>([&asked](TFileCtrls* dialog) {
    asked = true;
    EXPECT_EQ(dialog->windowTitle(), "Import File");
    EXPECT_EQ(dialog->bnOk->text(), "&Import");
    EXPECT_EQ(dialog->HelpContext, 25);
    EXPECT_EQ(dialog->Mode, kOpenMode);
    EXPECT_TRUE(dialog->FilterComboBox1->Filter().starts_with("All Import Files (*.kwx;*.txt;*.mmm;*.asc)|"));
    EXPECT_EQ(dialog->FilterIndex(), 0);
    dialog->reject();
  });
  window_->RunCommand(MenuId::ImportRecipes);
  EXPECT_TRUE(asked);
  // Cancelling leaves the cookbook with Chowder, its one recipe.
  EXPECT_EQ(cookbookWindow->Cookbook()->RecipeCount(), 1);
}

TEST_F(ToolCommandsTest, ImportIntoAWriteProtectedCookbookSaysSoOnceAndAsksForNoFile) {
  MakeCookbook("SOUPS.KWB", "Winter Soups", {"Chowder"});
  ASSERT_NE(OpenWindow("SOUPS.KWB"), nullptr);
  resources_.diskFree[folder_] = 0;  // a full disk cannot be written
  window_->RunCommand(MenuId::ImportRecipes);  // no file dialog: it would wait here
  // Back to the 1 GB the fixture gives the folder, before the results are checked.
  resources_.diskFree[folder_] = int64_t{1} << 30;
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // Exactly one message: the refusal must not be reported a second time by a later step of the
  // import.
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_NE(messages_.shown[0].text.find("You cannot copy or import into this cookbook."), std::string::npos);
}

TEST_F(ToolCommandsTest, LookupTakesTheSelectedWordAndSaysWhenNothingMatches) {
  auto* page = new QWidget;
  auto* edit = new QLineEdit(page);
  (new QVBoxLayout(page))->addWidget(edit);
  // A plain page with an edit stands in for a recipe window, and it is made active so that the
  // edit can take the focus.
  QMdiSubWindow* subWindow = window_->ClientArea()->addSubWindow(page);
  subWindow->show();
  window_->ClientArea()->setActiveSubWindow(subWindow);
  edit->setText("simmer  Zzyzx  ");
  // Nine characters from position 6 cover two spaces, the five letters of the word and the two
  // spaces after it. GetWordAtCaret has to trim both ends to return "Zzyzx".
  edit->setSelection(6, 9);
  edit->setFocus();
  EXPECT_EQ(GetWordAtCaret(), "Zzyzx");

  messages_.shown.clear();
  // Called directly, since the menu item is disabled outside a recipe window.
  LookupClick();
  ASSERT_FALSE(messages_.shown.empty());
  EXPECT_EQ(messages_.shown.back().text, "No matching item was found.");
  EXPECT_EQ(messages_.shown.back().type, platform::DialogType::Information);
}

}  // namespace
}  // namespace kb::shell
