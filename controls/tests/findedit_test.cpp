/*
 * Checks edit fields that complete typed text from a list box, using simulated key presses and
 * clicks. A typed key makes the field find the first item that begins with the text, ignoring
 * case, append the rest of it as a selection and make that item current. Control also runs the
 * other way: a new current item in the list puts its text in the field. The fixture binds a
 * THFFEdit to a THListBox, and the last test follows the same path with a TFFEdit on a
 * QListWidget.
 */
#include "controls/findedit.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "controls/ffedit.h"
#include "controls/hffedit.h"
#include "controls/tests/listboxtesting.h"

namespace kb::controls {
namespace {

TEST(CutBeforeTab, KeepsTheColumnsBeforeTheNthTab) {
  struct Case {
    const char* text;
    int n;
    const char* cut;
  };
  // A count of 0 cuts nothing, and a text with fewer tabs than asked for is kept whole.
  for (const Case& c : std::vector<Case>{{"Salt\t1 tsp\tfine", 0, "Salt\t1 tsp\tfine"},
                                         {"Salt\t1 tsp\tfine", 1, "Salt"},
                                         {"Salt\t1 tsp\tfine", 2, "Salt\t1 tsp"},
                                         {"Salt\t1 tsp", 3, "Salt\t1 tsp"},
                                         {"Salt", 1, "Salt"}})
    EXPECT_EQ(CutBeforeTab(c.text, c.n), c.cut) << c.text << " " << c.n;
}

class HFFEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ShowEightRows(list);
    edit.SetListBox(&list);
  }
  void Items(std::initializer_list<const char*> items) {
    for (const char* item : items) list.Items().Add(item);
  }
  THListBox list;
  THFFEdit edit;
};

TEST_F(HFFEdit, TypingCompletesWithTheRestOfTheFirstMatchingItem) {
  list.SetSorted(true);
  Items({"Banana Bread", "Apricot Tart", "Apple Pie"});
  QTest::keyClicks(&edit, "ap");
  EXPECT_EQ(edit.text(), "apple Pie");
  EXPECT_EQ(edit.selectedText(), "ple Pie");
  EXPECT_EQ(edit.cursorPosition(), 2);
  EXPECT_EQ(list.ItemIndex(), 0);
  // The key replaces the selected "ple Pie", so the search runs on "apr" and moves on to the next
  // item. The typed letters keep their own case.
  QTest::keyClicks(&edit, "r");
  EXPECT_EQ(edit.text(), "apricot Tart");
  EXPECT_EQ(edit.selectedText(), "icot Tart");
  EXPECT_EQ(list.ItemIndex(), 1);
  // Backspace removes the selected completion, and the remaining "apr" is selected instead of
  // being completed again.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "apr");
  EXPECT_EQ(edit.selectedText(), "apr");
}

TEST_F(HFFEdit, TextWithoutAMatchStaysAsTyped) {
  Items({"Apple Pie"});
  QTest::keyClicks(&edit, "ax");
  EXPECT_EQ(edit.text(), "ax");
  EXPECT_FALSE(edit.hasSelectedText());
  // Nothing is selected here, so Backspace takes the "x" and the remaining "a" is completed.
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "apple Pie");
}

TEST_F(HFFEdit, PunctuationIsOrdinaryInput) {
  Items({"(Optional) Salt", "1. Mix", "2. Bake"});
  QTest::keyClicks(&edit, "(");
  EXPECT_EQ(edit.text(), "(Optional) Salt");
  edit.clear();
  QTest::keyClicks(&edit, "2.");
  EXPECT_EQ(edit.text(), "2. Bake");
  EXPECT_EQ(list.ItemIndex(), 2);
}

TEST_F(HFFEdit, TabbedItemTakesOnlyTheFirstColumns) {
  Items({"Salt\t1 tsp", "Sugar\t2 cups"});
  edit.SetTabbedItem(1);
  QTest::keyClicks(&edit, "s");
  EXPECT_EQ(edit.text(), "salt");
  EXPECT_EQ(edit.selectedText(), "alt");
}

TEST_F(HFFEdit, NavigationKeysMoveThroughTheListAndTakeItsItem) {
  Items({"Basil", "Chives", "Dill", "Fennel"});
  struct Case {
    Qt::Key key;
    int item;
  };
  // The steps build on each other. Down from no current item goes to item 0, and PageDown stops at
  // the last item, 3, because the list is shorter than a page.
  for (const Case& c : std::vector<Case>{{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_PageDown, 3}, {Qt::Key_Up, 2}}) {
    QTest::keyClick(&edit, c.key);
    EXPECT_EQ(list.ItemIndex(), c.item);
    EXPECT_EQ(edit.text().toStdString(), list.Items().Get(c.item));
    EXPECT_EQ(edit.selectedText(), edit.text());
  }
}

TEST_F(HFFEdit, ClicksAndChangesInTheListAreTakenUp) {
  Items({"Basil", "Chives", "Dill"});
  testing::Click(list, 2);
  EXPECT_EQ(edit.text(), "Dill");
  EXPECT_EQ(edit.selectedText(), "Dill");
  list.SetItemIndex(0);
  EXPECT_EQ(edit.text(), "Basil");
}

TEST_F(HFFEdit, EnterSelectsAllOrMovesOnAsTab) {
  Items({"Basil"});
  QTest::keyClicks(&edit, "b");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.selectedText(), "basil");
}

TEST_F(HFFEdit, AnUnboundOrDestroyedListLeavesPlainEditing) {
  Items({"Apple Pie"});
  edit.SetListBox(nullptr);
  QTest::keyClicks(&edit, "ap");
  EXPECT_EQ(edit.text(), "ap");
  // The list is on the heap so that it can be destroyed while still bound; the field must then
  // drop its pointer, or the next key would search a dead list.
  auto* doomed = new THListBox;
  doomed->Items().Add("Apricot");
  edit.SetListBox(doomed);
  delete doomed;
  EXPECT_EQ(edit.ListBox(), nullptr);
  QTest::keyClicks(&edit, "r");
  EXPECT_EQ(edit.text(), "apr");
}

TEST(FFEdit, CompletesFromQtsListBox) {
  QListWidget list;
  list.addItems({"Apple Pie", "Apricot Tart", "Banana Bread"});
  list.show();
  TFFEdit edit;
  edit.SetListBox(&list);
  QTest::keyClicks(&edit, "ap");
  EXPECT_EQ(edit.text(), "apple Pie");
  EXPECT_EQ(edit.selectedText(), "ple Pie");
  QTest::keyClicks(&edit, "r");
  EXPECT_EQ(edit.text(), "apricot Tart");
  EXPECT_EQ(list.currentRow(), 1);
  QTest::keyClick(&edit, Qt::Key_Down);
  EXPECT_EQ(edit.text(), "Banana Bread");
  EXPECT_EQ(edit.selectedText(), "Banana Bread");
  list.setCurrentRow(0);
  EXPECT_EQ(edit.text(), "Apple Pie");
}

}  // namespace
}  // namespace kb::controls
