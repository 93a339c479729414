/*
 * Sends synthetic mouse and key events and list messages to a list box, then checks what it
 * reports back: selection, caret, top row, signals, drawn rectangles and drag data. The main
 * fixture shows an empty list with room for eight rows of 16 pixels, and the expected scroll
 * positions rest on that height. Tests choose the selection mode and fill the list before they
 * send input, because row points are worked out from the current top row. A second fixture starts
 * with a range already selected and replaces the start of a drag with a recorder.
 */
#include "controls/hlistbox.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "controls/tests/listboxtesting.h"
#include "platform/testing/recordingsinks.h"

namespace kb::controls {
namespace {

using testing::Click;
using testing::Fill;
using testing::MoveHeld;
using testing::Press;
using testing::Release;
using testing::RowPoint;
using testing::SelectedItems;
using testing::ShowEightRows;
using testing::Text;

using Items = std::vector<int>;

class HListBox : public ::testing::Test {
 protected:
  // Showing the list before each test gives the viewport its real height, on which paging,
  // scrolling and row hits depend. The list is still empty here.
  void SetUp() override { ShowEightRows(list); }
  THListBox list;
};

// ---------------------------------------------------------------------------------------------
// Mouse selection

TEST_F(HListBox, ShiftAndCtrlClicksBuildAnExtendedSelection) {
  list.SetMultiSelect(true);
  Fill(list, 10);
  QSignalSpy clicks(&list, &THListBox::Click);
  struct Case {
    int item;
    Qt::KeyboardModifiers modifiers;
    Items selected;
    int caret;
  };
  // The steps build on one another. The plain click on 2 sets the anchor, so Shift at 5 gives 2 to
  // 5 and Shift at 3 shrinks the range to 2 and 3 instead of starting again from 5. The Ctrl click
  // on 7 then adds to that range, and the last plain click clears everything else.
  const std::vector<Case> cases = {
      {2, Qt::NoModifier, {2}, 2},
      {5, Qt::ShiftModifier, {2, 3, 4, 5}, 5},
      {3, Qt::ShiftModifier, {2, 3}, 3},
      {7, Qt::ControlModifier, {2, 3, 7}, 7},
      {2, Qt::ControlModifier, {3, 7}, 7},  // deselecting leaves the caret where it was
      {4, Qt::NoModifier, {4}, 4},
  };
  for (const Case& c : cases) {
    Click(list, c.item, c.modifiers);
    EXPECT_EQ(SelectedItems(list), c.selected) << "click on " << c.item;
    EXPECT_EQ(list.ItemIndex(), c.caret) << "click on " << c.item;
  }
  // One Click signal is due for each mouse click, including the Ctrl click that deselects an item.
  EXPECT_EQ(clicks.count(), static_cast<int>(cases.size()));
}

TEST_F(HListBox, WithoutExtendedSelectionShiftClicksSelectOneItem) {
  list.SetMultiSelect(true);
  // With multiple selection on but extended selection off, Shift builds no range from 2 to 5: it
  // leaves 5 alone selected. Ctrl still adds, which gives 5 and 7.
  list.SetExtendedSelect(false);
  Fill(list, 10);
  Click(list, 2);
  Click(list, 5, Qt::ShiftModifier);
  EXPECT_EQ(SelectedItems(list), Items{5});
  Click(list, 7, Qt::ControlModifier);
  EXPECT_EQ(SelectedItems(list), (Items{5, 7}));
}

// The modifiers have no effect without multiple selection: each click replaces the item before it,
// so only 7 remains.
TEST_F(HListBox, ASingleSelectionListKeepsOneItem) {
  Fill(list, 10);
  Click(list, 2);
  Click(list, 5, Qt::ShiftModifier);
  Click(list, 7, Qt::ControlModifier);
  EXPECT_EQ(SelectedItems(list), Items{7});
}

TEST_F(HListBox, DraggingThePointerSelectsARange) {
  list.SetMultiSelect(true);
  Fill(list, 10);
  Press(list, RowPoint(list, 1));
  MoveHeld(list, RowPoint(list, 4));
  EXPECT_EQ(SelectedItems(list), (Items{1, 2, 3, 4}));
  // The range is worked out again from the pressed row on each move. Going back from row 4 to row
  // 2 must therefore deselect 3 and 4, not just stop adding.
  MoveHeld(list, RowPoint(list, 2));
  EXPECT_EQ(SelectedItems(list), (Items{1, 2}));
  Release(list, RowPoint(list, 2));
}

TEST_F(HListBox, HoldingTheButtonBelowTheListScrollsToTheLastItem) {
  list.SetMultiSelect(true);
  Fill(list, 20);
  Press(list, RowPoint(list, 1));
  MoveHeld(list, QPoint(20, list.viewport()->height() + 5));
  // The pointer stays still below the viewport, so further scrolling has to come from the running
  // event loop. The loop waits in steps of 10 ms, for about five seconds at most, and ends early
  // once the top reaches 12, the last possible top row for 20 items in 8 rows.
  for (int i = 0; i < 500 && list.TopIndex() < 12; ++i) QTest::qWait(10);
  EXPECT_EQ(list.TopIndex(), 12);
  EXPECT_EQ(list.ItemIndex(), 19);
  Release(list, QPoint(20, list.viewport()->height() + 5));
  // The press on row 1 is the anchor and the caret ends at 19, so items 1 to 19 are selected,
  // which makes 19 items; item 0 stays out.
  EXPECT_EQ(SelectedItems(list).size(), 19u);
}

TEST_F(HListBox, ADoubleClickOnTheCurrentRowIsReported) {
  Fill(list, 5);
  QSignalSpy doubleClicks(&list, &THListBox::DblClick);
  Click(list, 3);
  // Qt delivers the second press of a double click as its own event type, so the sequence is
  // press, release, double click, release. The signal must come once from all of it.
  testing::SendMouse(list, QEvent::MouseButtonDblClick, RowPoint(list, 3), Qt::LeftButton);
  Release(list, RowPoint(list, 3));
  EXPECT_EQ(doubleClicks.count(), 1);
}

// ---------------------------------------------------------------------------------------------
// Keyboard

TEST_F(HListBox, NavigationKeysMoveTheCaretAndThePage) {
  list.SetMultiSelect(true);
  Fill(list, 20);
  QSignalSpy clicks(&list, &THListBox::Click);
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int caret;
    int top;
  };
  // Each row starts where the row before it ended. The first Down finds no caret and lands on 0.
  // PageDown goes from 0 to 8, then to 12 because the top cannot pass 20 - 8 = 12, and then to the
  // last item. PageUp goes from 19 back to 11 and shows it in the bottom row, so the top is 11 - 7
  // = 4.
  const std::vector<Case> cases = {
      {Qt::Key_Down, Qt::NoModifier, 0, 0},      {Qt::Key_End, Qt::NoModifier, 19, 12},
      {Qt::Key_Home, Qt::NoModifier, 0, 0},      {Qt::Key_PageDown, Qt::NoModifier, 8, 8},
      {Qt::Key_PageDown, Qt::NoModifier, 12, 12}, {Qt::Key_PageDown, Qt::NoModifier, 19, 12},
      {Qt::Key_PageUp, Qt::NoModifier, 11, 4},   {Qt::Key_Up, Qt::NoModifier, 10, 4},
      {Qt::Key_Left, Qt::NoModifier, 9, 4},      {Qt::Key_Right, Qt::NoModifier, 10, 4},
  };
  for (const Case& c : cases) {
    QTest::keyClick(&list, c.key, c.modifiers);
    EXPECT_EQ(list.ItemIndex(), c.caret) << "key " << c.key;
    EXPECT_EQ(list.TopIndex(), c.top) << "key " << c.key;
    EXPECT_EQ(SelectedItems(list), Items{c.caret});
  }
  EXPECT_EQ(clicks.count(), static_cast<int>(cases.size()));
  // The last plain key left the caret and the anchor on 10, so two Shift steps extend the
  // selection to 12. These come after the signal count, which covers the table only.
  QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(SelectedItems(list), (Items{10, 11, 12}));
}

TEST_F(HListBox, EveryShiftRangeStartsFromTheLastPlainSelection) {
  list.SetMultiSelect(true);
  Fill(list, 20);
  // The second round begins with the caret on 19 and everything selected. Plain Home must reset
  // both the selection and the anchor, or the next Shift+End would not cover all 20 items.
  for (int round = 0; round < 2; ++round) {
    QTest::keyClick(&list, Qt::Key_Home);
    QTest::keyClick(&list, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(list.SelCount(), 20) << "round " << round;
  }
  // The caret is on 19 already and cannot move, yet the plain key still has to drop the full
  // selection and make 19 the new anchor. Otherwise Shift+Up would select from 0 to 18.
  QTest::keyClick(&list, Qt::Key_Down);  // a plain move to the last item
  QTest::keyClick(&list, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(SelectedItems(list), (Items{18, 19}));
}

TEST_F(HListBox, UpAtTheTopRowScrollsOneLine) {
  Fill(list, 20);
  list.SetTopIndex(5);
  // The caret is placed on the top visible row, so moving up to 4 must scroll by exactly one line
  // to keep it in view.
  list.Perform(LB_SETCARETINDEX, 5);
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(list.ItemIndex(), 4);
  EXPECT_EQ(list.TopIndex(), 4);
}

TEST_F(HListBox, KeysDoNothingWithoutItemsOrWithoutACaret) {
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.ItemIndex(), -1);
  Fill(list, 3);
  // Items exist now but no caret is set, so the index is still -1. Space must not use that as an
  // item number, and Up has nothing to move from, whereas Down would start at item 0.
  EXPECT_NO_THROW(QTest::keyClick(&list, Qt::Key_Space));
  EXPECT_EQ(list.SelCount(), 0);
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(HListBox, SpaceSelectsTheCaretItem) {
  list.SetMultiSelect(true);
  Fill(list, 5);
  Click(list, 1);
  // The message moves the caret and leaves the selection on item 1, so the two differ when Space
  // arrives. Space then replaces the selection with the caret item.
  list.Perform(LB_SETCARETINDEX, 3);
  QTest::keyClick(&list, Qt::Key_Space);
  EXPECT_EQ(SelectedItems(list), Items{3});
}

TEST_F(HListBox, TabStaysInTheListOnlyWithWantTab) {
  QWidget form;
  THListBox first(&form);
  QLineEdit next(&form);
  form.show();
  form.activateWindow();
  // A widget reports focus only while its window is active, so the test stops here if activation
  // fails. The line edit gives Tab somewhere to go.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  first.setFocus();
  ASSERT_TRUE(first.hasFocus());
  first.SetWantTab(true);
  QTest::keyClick(&first, Qt::Key_Tab);
  EXPECT_TRUE(first.hasFocus());
  first.SetWantTab(false);
  QTest::keyClick(&first, Qt::Key_Tab);
  EXPECT_FALSE(first.hasFocus());
}

// ---------------------------------------------------------------------------------------------
// The programming surface

TEST_F(HListBox, ItemsAreMessagesToTheList) {
  THListBoxStrings& items = list.Items();
  items.Add("Salt");
  items.AddObject("Pepper", reinterpret_cast<void*>(intptr_t{7}));
  items.Insert(0, "Basil");
  EXPECT_EQ(items.GetText(), "Basil\r\nSalt\r\nPepper\r\n");
  EXPECT_EQ(items.GetObject(2), reinterpret_cast<void*>(intptr_t{7}));
  // This object has the same value as LB_ERR, the error result of list messages. It must come back
  // as ordinary data, while the index past the end still throws.
  items.PutObject(0, reinterpret_cast<void*>(intptr_t{-1}));
  EXPECT_EQ(items.GetObject(0), reinterpret_cast<void*>(intptr_t{-1}));
  EXPECT_THROW(items.GetObject(3), EListError);
  EXPECT_THROW(items.Get(3), EListError);
  // The order goes from Basil, Salt, Pepper to Salt, Pepper, Basil. Deleting index 1 then removes
  // Pepper and leaves two items.
  items.Move(0, 2);
  EXPECT_EQ(items.Get(2), "Basil");
  items.Delete(1);
  EXPECT_EQ(list.Perform(LB_GETCOUNT), 2);
  EXPECT_THROW(items.Insert(5, "x"), EOutOfResources);
  list.Clear();
  EXPECT_EQ(items.Count(), 0);
}

TEST_F(HListBox, SelectedOutsideTheListRaisesAListError) {
  Fill(list, 3);
  try {
    static_cast<void>(list.Selected(5));
    FAIL() << "no error";
  } catch (const EListError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds");
  }
  // Index 1 exists, so the error comes from the selection mode alone. The same call succeeds once
  // multiple selection is on, which also shows that the items outlive the change of mode.
  EXPECT_THROW(list.SetSelected(1, true), EListError);  // not a multi-select list
  list.SetMultiSelect(true);
  list.SetSelected(1, true);
  EXPECT_TRUE(list.Selected(1));
}

TEST_F(HListBox, TabsAreCommaSeparatedPixelStops) {
  platform::testing::RecordingMessageSink sink;
  struct Case {
    const char* tabs;
    std::vector<int> stops;
  };
  for (const Case& c : std::vector<Case>{{"100,215", {100, 215}}, {"20,40,60", {20, 40, 60}}, {" -100, 200", {-100, 200}}}) {
    list.SetTabs(c.tabs);
    EXPECT_EQ(list.TabArray(), c.stops) << c.tabs;
  }
  EXPECT_TRUE(sink.shown.empty());
  // These are a wrong separator, trailing letters, an empty field and a sign without digits. Each
  // one shows one message and leaves the last accepted text in place, with its spaces as typed.
  for (const char* refused : {"100;215", "12a", "1,,2", "-"}) {
    list.SetTabs(refused);
    EXPECT_EQ(list.Tabs(), " -100, 200") << refused;
  }
  ASSERT_EQ(sink.shown.size(), 4u);
  EXPECT_EQ(sink.shown[0].text, "Tabs Must be a comma delimited integer number set!");
  EXPECT_EQ(sink.shown[0].type, platform::DialogType::Error);
  list.SetUseTabStops(true);
  list.SetTabs("225");
  EXPECT_EQ(list.TabArray(), std::vector<int>{225});
}

TEST_F(HListBox, ChangingSortedKeepsTheItemsTheTopAndTheCurrentItem) {
  // The items go in from 119 down to 100, so sorting reverses them. Three digits throughout make
  // text order equal to number order.
  for (int i = 19; i >= 0; --i) list.Items().Add("Item " + std::to_string(100 + i));
  list.SetTopIndex(6);
  list.SetItemIndex(9);
  list.SetSorted(true);
  EXPECT_EQ(list.Items().Count(), 20);
  EXPECT_EQ(list.Items().Get(0), "Item 100");
  EXPECT_EQ(list.TopIndex(), 6);
  // The position is kept, not the string: row 9 held Item 110 before sorting and holds Item 109
  // afterwards.
  EXPECT_EQ(list.ItemIndex(), 9);
}

TEST_F(HListBox, ItemAtPosFindsRowsFromTheTop) {
  Fill(list, 3);
  EXPECT_EQ(list.ItemAtPos(RowPoint(list, 2), true), 2);
  EXPECT_EQ(list.ItemAtPos(RowPoint(list, 5), true), -1);
  // Below the last item the flag decides the result: true gives -1, and false gives 3, the
  // position just after the last item. A point left of the list gives -1 even with false.
  EXPECT_EQ(list.ItemAtPos(RowPoint(list, 5), false), 3);
  EXPECT_EQ(list.ItemAtPos(QPoint(-5, 5), false), -1);
}

TEST(HListBoxStrings, AttachedStringsAreShownAndNotOwned) {
  THStringList foods;
  foods.SetSorted(true);
  for (const char* food : {"Carrot", "Apple", "Bean"}) foods.Add(food);
  {
    // The inner scope destroys the list first. The strings must survive that and still hold Date,
    // which was added through the list.
    THListBox list;
    list.AttachStrings(&foods);
    EXPECT_TRUE(list.Sorted());
    EXPECT_EQ(list.Items().Get(0), "Apple");
    list.SetItemIndex(2);
    EXPECT_EQ(list.SelCount(), 1);
    list.Items().Add("Date");
  }
  EXPECT_EQ(foods.Count(), 4);
}

// ---------------------------------------------------------------------------------------------
// Owner drawing

TEST_F(HListBox, OwnerDrawnRowsGoToOnDrawItemWithTheirState) {
  struct Drawn {
    int index;
    QRect rect;
    unsigned state;
  };
  std::vector<Drawn> drawn;
  list.OnDrawItem = [&](TCustomHListBox&, QPainter&, int index, const QRect& rect, unsigned state) {
    drawn.push_back({index, rect, state});
  };
  list.SetStyle(lbOwnerDrawFixed);
  Fill(list, 3);
  list.SetItemIndex(1);
  // repaint() paints before it returns, so the handler has run for the three rows by the next line
  // without an event loop.
  list.viewport()->repaint();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].index, 1);
  EXPECT_EQ(drawn[1].rect.top(), 16);
  EXPECT_EQ(drawn[1].rect.height(), 16);
  EXPECT_TRUE(drawn[1].state & ODS_SELECTED);
  EXPECT_FALSE(drawn[0].state & ODS_SELECTED);
}

TEST_F(HListBox, VariableRowsAreMeasuredAndPaintedIntoACanvas) {
  list.OnMeasureItem = [](TCustomHListBox&, int index, int& height) { height = index == 0 ? 30 : 10; };
  std::vector<QRect> rects;
  list.OnDrawItem = [&](TCustomHListBox&, QPainter&, int, const QRect& rect, unsigned) { rects.push_back(rect); };
  list.SetStyle(lbOwnerDrawVariable);
  Fill(list, 3);
  QImage page(200, 200, QImage::Format_RGB32);
  QPainter canvas(&page);
  // The heights are 30, 10 and 10, so the rows start at 0, 30 and 40. Row width comes from the
  // viewport, not from the 200-pixel page.
  list.PaintTo(canvas);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[1], QRect(0, 30, list.viewport()->width(), 10));
  EXPECT_EQ(rects[2].top(), 40);
}

// ---------------------------------------------------------------------------------------------
// Dragging

class DragRecordingListBox : public THListBox {
 public:
  using THListBox::THListBox;
  std::vector<QByteArray> drags;

 protected:
  // Recording the selected positions in place of a real drag keeps the test from entering a drag
  // loop and lets it read the data the drag would carry.
  void StartDrag() override { drags.push_back(SelectedPositions()); }
};

class DragListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowEightRows(list);
    list.SetMultiSelect(true);
    list.SetDragMode(dmAutomatic);
    Fill(list, 5);
    // The low word holds the first item and the high word the last, so this selects items 1 to 3.
    list.Perform(LB_SELITEMRANGE, 1, (3 << 16) | 1);
  }
  DragRecordingListBox list;
};

TEST_F(DragListBox, APressAndReleaseOnASelectedItemLeavesItAlone) {
  QSignalSpy clicks(&list, &THListBox::Click);
  Click(list, 2);
  // Items 1 to 3 were selected before the click. Without a drag, the click narrows the selection
  // to the pressed item.
  EXPECT_EQ(SelectedItems(list), Items{2});
  EXPECT_TRUE(list.drags.empty());
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DragListBox, DraggingASelectedItemCarriesTheWholeSelection) {
  Press(list, RowPoint(list, 2));
  // A move of 30 pixels is well past Qt's default drag distance of 10. The press must not have
  // narrowed the selection yet, or the data would hold only item 2.
  MoveHeld(list, RowPoint(list, 2) + QPoint(0, 30));
  ASSERT_EQ(list.drags.size(), 1u);
  EXPECT_EQ(list.drags[0], QByteArray("1\n2\n3\n"));
  EXPECT_EQ(SelectedItems(list), (Items{1, 2, 3}));
}

TEST_F(DragListBox, APressOnAnUnselectedItemSelectsItBeforeTheDrag) {
  Press(list, RowPoint(list, 0));
  MoveHeld(list, RowPoint(list, 0) + QPoint(0, 30));
  ASSERT_EQ(list.drags.size(), 1u);
  // Item 0 lay outside the selection, so the press replaces items 1 to 3 at once and the drag
  // carries 0 alone.
  EXPECT_EQ(list.drags[0], QByteArray("0\n"));
}

TEST_F(DragListBox, ADoubleClickIsReportedThoughTheListDrags) {
  QSignalSpy doubleClicks(&list, &THListBox::DblClick);
  Click(list, 2);
  testing::SendMouse(list, QEvent::MouseButtonDblClick, RowPoint(list, 2), Qt::LeftButton);
  Release(list, RowPoint(list, 2));
  EXPECT_EQ(doubleClicks.count(), 1);
  EXPECT_TRUE(list.drags.empty());
  EXPECT_EQ(SelectedItems(list), Items{2});
}

TEST_F(DragListBox, ACtrlPressTogglesWithoutDragging) {
  Press(list, RowPoint(list, 2), Qt::ControlModifier);
  // The same move would start a drag after a plain press. After a Ctrl press it neither drags nor
  // selects a range, so only the toggle of item 2 remains.
  MoveHeld(list, RowPoint(list, 2) + QPoint(0, 30));
  Release(list, RowPoint(list, 2) + QPoint(0, 30), Qt::ControlModifier);
  EXPECT_TRUE(list.drags.empty());
  EXPECT_EQ(SelectedItems(list), (Items{1, 3}));
}

}  // namespace
}  // namespace kb::controls
