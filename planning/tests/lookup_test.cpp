/*
 * Drives the lookup dialog over small tables: opening it with a word, switching between the two
 * seasoning tables, typing, clicking and closing. Each entry has a source part in the list and a
 * text shown beside it, and the tests check that selection, edit field, text and LastIndex change
 * together. The later tests cover the search through all tables and ShowLookup, which reports
 * whether a dialog was shown.
 */
#include "planning/lookup.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "controls/dialogs/testing/modal.h"
#include "controls/hffedit.h"
#include "controls/hlistbox.h"
#include "controls/tests/listboxtesting.h"
#include "planning/tests/lookupfixture.h"

namespace kb::planning {
namespace {

class LookupToolsTest : public testing::LookupFolderTest {
 protected:
  std::unique_ptr<TLookupTools> Open(int kind, std::string_view word) {
    // Cleared first, so a true value afterwards can only come from CreateLookup.
    found_ = false;
    auto dialog = TLookupTools::CreateLookup(nullptr, kind, word, found_);
    dialog->show();
    // Lets pending layout and paint events run before a test looks at sizes and visibility.
    QApplication::processEvents();
    return dialog;
  }
  static int Selected(const TLookupTools& dialog) {
    const int index = dialog.SourceLb->ItemIndex();
    // A current index alone is not enough: the entry must also be selected, otherwise the result
    // is -1 as for no entry.
    return index >= 0 && dialog.SourceLb->Selected(index) ? index : -1;
  }
  static std::vector<std::string> Items(const TLookupTools& dialog) {
    std::vector<std::string> items;
    for (int i = 0; i < dialog.SourceLb->Items().Count(); ++i) items.push_back(dialog.SourceLb->Items().Get(i));
    return items;
  }
  bool found_ = false;
};

TEST_F(LookupToolsTest, GlossaryWithAnEmptyWordSelectsNothing) {
  auto dialog = Open(lkGlossary, "");
  // An empty word counts as found, so the table opens although nothing is selected.
  EXPECT_TRUE(found_);
  EXPECT_EQ(dialog->windowTitle(), "Glossary");
  EXPECT_EQ(dialog->SourceLabel->text(), "Cooking Terms");
  EXPECT_EQ(dialog->DestLabel->text(), "Definition");
  EXPECT_EQ(Items(*dialog),
            (std::vector<std::string>{"Al dente", "Baste", "Beef", "Beef stew", "Julienne", "Roux"}));
  EXPECT_EQ(Selected(*dialog), -1);
  EXPECT_TRUE(dialog->DestMem->toPlainText().isEmpty());
  EXPECT_TRUE(dialog->SourceEdit->text().isEmpty());
  EXPECT_FALSE(dialog->GroupBox1->isVisible());
  // One column: the window is narrower, the text and Close move left with it.
  EXPECT_EQ(dialog->width(), TLookupTools::kClientWidth - TLookupTools::kNarrowBy);
  EXPECT_EQ(dialog->SourceLb->width(), 369 - TLookupTools::kNarrowBy);
  EXPECT_EQ(dialog->DestMem->x(), 385 - TLookupTools::kNarrowBy);
  EXPECT_LE(dialog->bbClose->geometry().right(), dialog->width());
}

TEST_F(LookupToolsTest, WordThatMatchesOnlyAfterTheCutIsSelectedWithoutAsking) {
  auto dialog = Open(lkGlossary, "julienne-style");
  // No entry begins with "julienne-style", so the part before the hyphen is tried and gives
  // Julienne at 4. The list is also scrolled to put that entry on top.
  EXPECT_EQ(Selected(*dialog), 4);
  EXPECT_EQ(dialog->SourceLb->TopIndex(), 4);
  EXPECT_EQ(dialog->SourceEdit->text(), "Julienne");
  EXPECT_EQ(dialog->DestMem->toPlainText(), "Thin matchstick strips.");
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(LookupToolsTest, EntryBeginningWithTheWholeWordWinsOverTheCutWord) {
  auto dialog = Open(lkGlossary, "beef stew");
  // The whole word is tried before any cut. "beef" alone would have stopped at entry 2, Beef.
  EXPECT_EQ(Selected(*dialog), 3);
  EXPECT_EQ(dialog->DestMem->toPlainText(), "Beef simmered slowly.");
}

TEST_F(LookupToolsTest, YieldsShowTwoColumnsAtTheirTabStopInTheWideWindow) {
  auto dialog = Open(lkYields, "butter");
  EXPECT_EQ(dialog->windowTitle(), "Yields & Equivalents");
  // Qt labels treat a single ampersand as a shortcut mark, so it is doubled there; the window
  // title above needs no doubling.
  EXPECT_EQ(dialog->DestLabel->text(), "Yields && Equivalents");  // shown with one "&"
  EXPECT_EQ(dialog->width(), TLookupTools::kClientWidth);
  EXPECT_EQ(dialog->SourceLb->Tabs(), "200");
  // The tab divides the two columns, and the list box places the second one at its tab stop.
  EXPECT_EQ(Items(*dialog)[1], "Butter\t1 stick");
  EXPECT_EQ(dialog->SourceEdit->text(), "Butter");  // the first column only
  EXPECT_EQ(dialog->DestMem->toPlainText(), "1/2 cup.");

  auto substitutions = Open(lkSubstitutions, "");
  EXPECT_EQ(substitutions->SourceLb->Tabs(), "225");
  EXPECT_EQ(substitutions->windowTitle(), "Substitutions");
}

TEST_F(LookupToolsTest, ChoosingFoodToSeasoningsReloadsTheListAndClearsTheSelection) {
  auto dialog = Open(lkSeasoningToFoods, "cumin");
  EXPECT_TRUE(dialog->GroupBox1->isVisible());
  EXPECT_TRUE(dialog->SeasoningToFoods->isChecked());
  EXPECT_EQ(Selected(*dialog), 1);
  dialog->FoodToSeasonings->click();
  EXPECT_EQ(dialog->Kind, lkFoodToSeasonings);
  EXPECT_EQ(dialog->SourceLabel->text(), "Foods");
  EXPECT_EQ(dialog->DestLabel->text(), "Seasonings");
  EXPECT_EQ(Items(*dialog), (std::vector<std::string>{"Beef", "Carrots", "Fish"}));
  // Index 1 meant a seasoning in the old table, so the selection, LastIndex, edit field and text
  // are all reset instead of being carried over.
  EXPECT_EQ(Selected(*dialog), -1);
  EXPECT_EQ(dialog->LastIndex, -1);
  EXPECT_TRUE(dialog->DestMem->toPlainText().isEmpty());
  EXPECT_TRUE(dialog->SourceEdit->text().isEmpty());
  dialog->SeasoningToFoods->click();
  EXPECT_EQ(dialog->Kind, lkSeasoningToFoods);
  EXPECT_EQ(Items(*dialog).front(), "Basil");
}

TEST_F(LookupToolsTest, TypingMovesTheSelectionAndShowsItsText) {
  auto dialog = Open(lkGlossary, "");
  QTest::keyClicks(dialog->SourceEdit, "ba");
  EXPECT_EQ(Selected(*dialog), 1);
  // The completion keeps the small letters typed, while the list entry itself is "Baste".
  EXPECT_EQ(dialog->SourceEdit->text(), "baste");
  EXPECT_EQ(dialog->DestMem->toPlainText(), "Spoon juices over.");
  EXPECT_EQ(dialog->LastIndex, 1);
  QTest::keyClick(dialog->SourceEdit, Qt::Key_Down);
  EXPECT_EQ(Selected(*dialog), 2);
  EXPECT_EQ(dialog->DestMem->toPlainText(), "Meat of cattle.");
}

TEST_F(LookupToolsTest, ClickingAnEntryWithoutATabShowsAnEmptyText) {
  auto dialog = Open(lkGlossary, "baste");
  EXPECT_FALSE(dialog->DestMem->toPlainText().isEmpty());
  controls::testing::Click(*dialog->SourceLb, 5);
  // Roux has no text of its own, so the text of Baste must be cleared and not left standing;
  // LastIndex still moves to 5.
  EXPECT_EQ(Selected(*dialog), 5);
  EXPECT_EQ(dialog->SourceEdit->text(), "Roux");
  EXPECT_TRUE(dialog->DestMem->toPlainText().isEmpty());
  EXPECT_EQ(dialog->LastIndex, 5);
  controls::testing::Click(*dialog->SourceLb, 2);
  EXPECT_EQ(dialog->SourceEdit->text(), "Beef");
  EXPECT_EQ(dialog->DestMem->toPlainText(), "Meat of cattle.");
}

TEST_F(LookupToolsTest, EscapeClosesTheDialog) {
  auto dialog = Open(lkGlossary, "");
  QTest::keyClick(dialog->SourceEdit, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  // QDialog would by default answer Escape with Rejected; here the key ends the dialog the way
  // Close does.
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(LookupToolsTest, AllTablesSearchOpensTheTableWhereTheWordWasFound) {
  auto dialog = Open(lkAllTables, "carrots");
  EXPECT_TRUE(found_);
  // Kind changes from the search over all tables to the table that held the word. The radio button
  // follows it, but the group box stays hidden, so the user is not offered the switch.
  EXPECT_EQ(dialog->Kind, lkFoodToSeasonings);
  EXPECT_EQ(dialog->windowTitle(), "Seasonings");
  EXPECT_FALSE(dialog->GroupBox1->isVisible());
  EXPECT_TRUE(dialog->FoodToSeasonings->isChecked());
  EXPECT_EQ(Selected(*dialog), 1);
  EXPECT_EQ(dialog->DestMem->toPlainText(), "Dill, ginger.");
}

TEST_F(LookupToolsTest, AllTablesSearchWithoutAMatchIsNotShown) {
  // Nothing resembles "zucchini", so no question is asked; the single message checked at the end
  // belongs to "dill-weed", where the answer No keeps the dialog from showing.
  EXPECT_FALSE(ShowLookup(lkAllTables, "zucchini", nullptr));
  messages_.answers = {platform::mrNo};
  EXPECT_FALSE(ShowLookup(lkAllTables, "dill-weed", nullptr));
  EXPECT_EQ(Shown(), std::vector<std::string>{kClosestMatchQuestion});
}

TEST_F(LookupToolsTest, ShowLookupShowsTheDialogModally) {
  bool shown = false;
  // Registered before the call, because ShowLookup does not return until the modal dialog closes,
  // and the click on Close inside the callback is what ends it.
  controls::testing::WhenModalShows<TLookupTools>([&](TLookupTools* dialog) {
    shown = dialog->windowTitle() == "Substitutions";
    dialog->bbClose->click();
  });
  EXPECT_TRUE(ShowLookup(lkSubstitutions, "juniper", nullptr));
  EXPECT_TRUE(shown);
}

TEST_F(LookupToolsTest, UnreadableTableOpensAnEmptyDialog) {
  WriteDataFile(testing::SmallTables(), lkGlossary);
  auto dialog = Open(lkGlossary, "baste");
  // For a single table, found_ does not depend on the entries: the dialog opens with an empty list
  // even though the word cannot be looked up.
  EXPECT_TRUE(found_);
  EXPECT_EQ(dialog->SourceLb->Items().Count(), 0);
  EXPECT_TRUE(dialog->DestMem->toPlainText().isEmpty());
}

}  // namespace
}  // namespace kb::planning
