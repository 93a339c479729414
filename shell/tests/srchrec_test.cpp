// The Search Recipes dialog: criteria made from its controls, the search over the chosen
// cookbooks into the recipe clipboard, and the saved search.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "controls/dialogs/testing/modal.h"
#include "controls/hlistbox.h"
#include "engine/settings.h"
#include "platform/qt/qtext.h"
#include "shell/rclipbrd.h"
#include "shell/searchrules.h"
#include "shell/srchrec.h"
#include "shell/tests/windowtesting.h"

namespace kb::shell {
namespace {

using controls::testing::WhenModalShows;

// Gives the tests two cookbooks with overlapping names: Stew in Soups and Stew Two in Mains tell
// which cookbook was searched, and the category Hot marks Bisque and Stew. Neither cookbook is
// open at first; a test opens those it needs.
class SearchRecipesTest : public testing::DocumentWindowTest {
 protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    MakeCookbook("SOUPS.KWB", "Soups", {"Bisque|Hot", "Chowder", "Stew|Hot"});
    MakeCookbook("MAINS.KWB", "Mains", {"Roast", "Stew Two"});
    CreateRecipeClipboardData();
    // Keeps the criteria of one dialog out of the next, since several tests build dialogs one
    // after another and expect each to start without lines. The saved search test turns it on.
    engine::Settings().saveSearch = false;
  }
  void TearDown() override {
    FreeRecipeClipboardData();
    DocumentWindowTest::TearDown();
  }

  // Picks a field and an operator by their names, as the mouse does.
  static void Pick(TSearchRecipes& dialog, const char* field, const char* op) {
    // MatchFixedString compares the whole text without regard to case, so the names must be given
    // in full, down to the colon in "contains any of these:".
    const QList<QListWidgetItem*> fields = dialog.FieldsBox->findItems(QString::fromLatin1(field), Qt::MatchFixedString);
    // A failed ASSERT returns from Pick alone; the calling test goes on with the earlier choice
    // still in place.
    ASSERT_FALSE(fields.isEmpty()) << field;
    dialog.FieldsBox->setCurrentItem(fields[0]);
    // The operators depend on the current field, so they are looked up after it has been set.
    const QList<QListWidgetItem*> ops = dialog.OperBox->findItems(QString::fromLatin1(op), Qt::MatchFixedString);
    ASSERT_FALSE(ops.isEmpty()) << op;
    dialog.OperBox->setCurrentItem(ops[0]);
  }

  // Gives "Title (Cookbook title)" for each item in window order. Without a clipboard window the
  // result is empty, the same as for an empty clipboard.
  std::vector<std::string> ClipboardTitles() {
    std::vector<std::string> titles;
    if (TRecipeClipboard* clipboard = RecipeClipboardWindow())
      for (int i = 0; i < clipboard->RecipeBox->Items().Count(); ++i) {
        const ClipboardItem item = clipboard->GetItem(i);
        titles.push_back(item.title + " (" + item.cookbookTitle + ")");
      }
    return titles;
  }
};

TEST_F(SearchRecipesTest, AddLineMakesTheCriterionFromTheControls) {
  OpenWindow("SOUPS.KWB");
  TSearchRecipes dialog(window_.get());
  Pick(dialog, "Recipe Name", "contains any of these:");
  EXPECT_EQ(dialog.Notebook1->currentWidget(), dialog.CriteriaMemo);
  EXPECT_TRUE(dialog.AddLineBt->isEnabled());
  dialog.CriteriaMemo->setPlainText("stew\nbisque");
  dialog.AddLineBt->click();
  Pick(dialog, "Preparation Time", "between");
  // The limits are entered in minutes and the wrong way round: 90 and 30 come out ordered and as
  // hours and minutes, "0:30 and 1:30".
  dialog.MinimumEdit->setText("90");
  dialog.MaximumEdit->setText("30");
  dialog.AddLineBt->click();
  Pick(dialog, "Categories", "include");
  // Two soups carry Hot, but the category is listed once.
  ASSERT_EQ(dialog.CategoriesLb->count(), 1);
  dialog.CategoriesLb->item(0)->setSelected(true);
  dialog.AddLineBt->click();
  EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"Recipe Name\tcontains any of these:\tstew; bisque",
                                                      "Preparation Time\tbetween\t0:30 and 1:30",
                                                      "Categories\tinclude\tHot"}));
  // A heading is a row of the field list without operators, so there is nothing to build a line
  // from and adding is disabled.
  dialog.FieldsBox->setCurrentRow(kNutritionHeading);
  EXPECT_EQ(dialog.OperBox->count(), 0);
  EXPECT_FALSE(dialog.AddLineBt->isEnabled());
}

TEST_F(SearchRecipesTest, SearchReplacesTheClipboardWithTheMatchesOfEveryOpenCookbook) {
  OpenWindow("SOUPS.KWB");
  OpenWindow("MAINS.KWB");
  TSearchRecipes dialog(window_.get());
  dialog.FillCookbookBox();
  dialog.CookbookBox->setCurrentIndex(kAllOpenCookbooks);
  Pick(dialog, "Recipe Name", "starts with");
  dialog.CriteriaMemo->setPlainText("stew");
  // No line has been added yet, so the button is enabled by hand before the handler is called
  // directly.
  dialog.SearchBt->setEnabled(true);
  dialog.SearchBtClick();  // the criterion being typed is taken in first
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(ClipboardTitles(), (std::vector<std::string>{"Stew (Soups)", "Stew Two (Mains)"}));

  TSearchRecipes again(window_.get());
  again.FillCookbookBox();
  Pick(again, "Recipe Name", "starts with");
  again.CriteriaMemo->setPlainText("nothing like it");
  again.AddLineBt->click();
  // Drops earlier messages so that the size check below counts those of this search alone.
  messages_.shown.clear();
  again.SearchBtClick();
  // A search without matches does not accept the dialog, and the two titles found before stay in
  // the clipboard.
  EXPECT_NE(again.result(), QDialog::Accepted);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0].text, "No new recipes found that satisfied this search criteria.");
  EXPECT_EQ(ClipboardTitles().size(), 2u);  // untouched
}

TEST_F(SearchRecipesTest, AddNeverRepeatsAndSearchOnlyTheClipboardNarrowsIt) {
  OpenWindow("SOUPS.KWB");
  OpenWindow("MAINS.KWB");
  {
    TSearchRecipes dialog(window_.get());
    dialog.FillCookbookBox();
    Pick(dialog, "Recipe Name", "contains any of these:");
    // An "s" occurs in Bisque, Stew, Roast and Stew Two but not in Chowder, which gives four of
    // the five recipes.
    dialog.CriteriaMemo->setPlainText("s");
    dialog.AddLineBt->click();
    dialog.SearchBtClick();
    EXPECT_EQ(ClipboardTitles().size(), 4u);  // Bisque, Chowder, Stew, Stew Two
  }
  {
    TSearchRecipes dialog(window_.get());
    dialog.FillCookbookBox();
    dialog.AddToClip->setChecked(true);
    Pick(dialog, "Recipe Name", "contains any of these:");
    // An "o" occurs in Chowder, Roast and Stew Two. The last two are in the clipboard already and
    // are not added twice, so the count goes from 4 to 5.
    dialog.CriteriaMemo->setPlainText("o");
    dialog.AddLineBt->click();
    dialog.SearchBtClick();
    EXPECT_EQ(ClipboardTitles().size(), 5u);  // only Roast is new
  }
  {
    TSearchRecipes dialog(window_.get());
    dialog.FillCookbookBox();
    // The search now runs over the five clipboard items instead of the cookbooks, and its matches
    // replace them: the two soups in Hot remain.
    dialog.SearchClip->setChecked(true);
    Pick(dialog, "Categories", "include");
    dialog.CategoriesLb->item(0)->setSelected(true);
    dialog.AddLineBt->click();
    dialog.SearchBtClick();
    EXPECT_EQ(ClipboardTitles(), (std::vector<std::string>{"Bisque (Soups)", "Stew (Soups)"}));
  }
}

TEST_F(SearchRecipesTest, ChosenCookbooksOnlyAndTheirMarks) {
  OpenWindow("SOUPS.KWB");
  TSearchRecipes dialog(window_.get());
  window_->FoundCookbooks.Clear();
  // An entry is the cookbook title, a tab and the full path. Mains is listed here without being
  // open.
  window_->FoundCookbooks.Add("Mains\t" + PathOf("MAINS.KWB"));
  window_->FoundCookbooks.Add("Soups\t" + PathOf("SOUPS.KWB"));
  dialog.FillCookbookBox();
  ASSERT_EQ(dialog.CookbookBox->count(), 6);
  // Choosing a cookbook row toggles its mark, shown as a leading "x ", and moves the box to
  // kSelectedCookbooks so that the search follows the marks.
  dialog.CookbookBoxClick(kFirstCookbookItem);  // marks Mains
  EXPECT_EQ(platform::FromQString(dialog.CookbookBox->itemText(kFirstCookbookItem)), "x Mains");
  EXPECT_EQ(dialog.CookbookBox->currentIndex(), kSelectedCookbooks);
  Pick(dialog, "Recipe Name", "starts with");
  dialog.CriteriaMemo->setPlainText("stew");
  dialog.AddLineBt->click();
  dialog.SearchBtClick();
  // Stew in Soups would match too, but Soups is unmarked, and being open does not bring it in.
  EXPECT_EQ(ClipboardTitles(), (std::vector<std::string>{"Stew Two (Mains)"}));
  EXPECT_EQ(engine::Documents().DocumentCount(), 1);  // the cookbook the search opened is closed again
}

TEST_F(SearchRecipesTest, TheSavedSearchComesBack) {
  engine::Settings().saveSearch = true;
  {
    // No search is run in this block, so the criteria have to be stored by the time the dialog is
    // destroyed, before the second one is built.
    TSearchRecipes dialog(window_.get());
    dialog.AnyOfThese->setChecked(true);
    dialog.AddToClip->setChecked(true);
    Pick(dialog, "Ingredients", "include all of these:");
    dialog.CriteriaMemo->setPlainText("carrot");
    dialog.AddLineBt->click();
  }
  TSearchRecipes dialog(window_.get());
  EXPECT_TRUE(dialog.AnyOfThese->isChecked());
  // The choice to add was ticked in the first dialog, but with nothing to add to, the new one
  // falls back to replacing.
  EXPECT_TRUE(dialog.ReplaceClip->isChecked());  // the clipboard is empty
  EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"Ingredients\tinclude all of these:\tcarrot"}));
  EXPECT_NE(ReadFile("KETLBARD.INI").find("[Search Criteria for ]"), std::string::npos);
}

}  // namespace
}  // namespace kb::shell
