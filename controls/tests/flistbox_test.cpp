/*
 * Drives a THListBox with Windows list box messages and checks the results together with the
 * selection, caret and scroll position they leave behind. The fixture shows a list eight rows
 * high, and that page size enters the scroll limits and the checks of visible items. Tables of
 * steps run in order on one list, so a step relies on the state left by those before it. Direct
 * calls such as SetItemIndex, Items().Get and DoVScroll work on the same state as the messages, so
 * a change made one way can be read back the other.
 */
#include "controls/flistbox.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <cstring>

#include "controls/hlistbox.h"
#include "controls/tests/listboxtesting.h"

namespace kb::controls {
namespace {

using testing::Fill;
using testing::SelectedItems;
using testing::ShowEightRows;
using testing::Text;

struct Step {
  const char* what;
  unsigned message;
  WParam wParam;
  LParam lParam;
  LResult expected;
};

// EXPECT_EQ lets the run go on after a mismatch, so one wrong step can make later ones fail too;
// the first reported step is the one to look at.
void RunSteps(TFakeListBox& list, const std::vector<Step>& steps) {
  for (const Step& step : steps)
    EXPECT_EQ(list.Perform(step.message, step.wParam, step.lParam), step.expected) << step.what;
}

class ListBoxMessages : public ::testing::Test {
 protected:
  void SetUp() override { ShowEightRows(list); }
  THListBox list;
};

TEST_F(ListBoxMessages, AnUnsortedListAnswersAsAListBox) {
  // Failures do not look alike. A position beyond the list gives -1 for most requests, but reading
  // item data there gives 0, and LB_FINDSTRING without a match gives back its start, 2.
  // LB_SETTOPINDEX answers 1 if the top moved and 0 if it did not, and LB_DELETESTRING answers the
  // number of items left.
  RunSteps(list, {
                {"a new list has no current item", LB_GETCURSEL, 0, 0, -1},
                {"first add", LB_ADDSTRING, 0, Text("Banana"), 0},
                {"appended", LB_ADDSTRING, 0, Text("apple"), 1},
                {"appended again", LB_ADDSTRING, 0, Text("Cherry"), 2},
                {"count", LB_GETCOUNT, 0, 0, 3},
                {"exact, case-insensitive", LB_FINDSTRINGEXACT, 0, Text("APPLE"), 1},
                {"exact, missing", LB_FINDSTRINGEXACT, 0, Text("Grape"), -1},
                {"find, missing, leaves the start", LB_FINDSTRING, 2, Text("Grape"), 2},
                {"text length", LB_GETTEXTLEN, 1, 0, 5},
                {"text length beyond the list", LB_GETTEXTLEN, 3, 0, -1},
                {"selection state", LB_GETSEL, 0, 0, 0},
                {"selection state beyond the list", LB_GETSEL, 3, 0, -1},
                {"single selection refuses SETSEL", LB_SETSEL, 1, 0, -1},
                {"single selection refuses GETSELITEMS", LB_GETSELITEMS, 0, 0, -1},
                {"prefix search from the first item", LB_SELECTSTRING, WParam(-1), Text("ch"), 2},
                {"it became the current item", LB_GETCURSEL, 0, 0, 2},
                {"and the caret", LB_GETCARETINDEX, 0, 0, 2},
                {"and is selected", LB_GETSEL, 2, 0, 1},
                {"prefix search without a match", LB_SELECTSTRING, 0, Text("x"), -1},
                {"caret beyond the list", LB_SETCARETINDEX, 7, 0, -1},
                {"top beyond the list", LB_SETTOPINDEX, 3, 0, -1},
                {"top moved", LB_SETTOPINDEX, 1, 0, 1},
                {"top unchanged", LB_SETTOPINDEX, 1, 0, 0},
                {"top", LB_GETTOPINDEX, 0, 0, 1},
                {"item data", LB_SETITEMDATA, 1, 42, 0},
                {"item data read", LB_GETITEMDATA, 1, 0, 42},
                {"item data beyond the list", LB_GETITEMDATA, 9, 0, 0},
                {"item data far beyond the list", LB_SETITEMDATA, 9, 1, -1},
                {"directory listing", LB_DIR, 0, 0, 0},
                {"tab stops without LBS_USETABSTOPS", LB_SETTABSTOPS, 0, 0, 0},
                {"not handled", LB_GETHORIZONTALEXTENT, 0, 0, 0},
                {"delete beyond the list", LB_DELETESTRING, 5, 0, -1},
                {"delete", LB_DELETESTRING, 0, 0, 2},
                {"insert beyond the end", LB_INSERTSTRING, 3, Text("Date"), -1},
                {"insert at the end", LB_INSERTSTRING, 2, Text("Date"), 2},
                {"count after", LB_GETCOUNT, 0, 0, 3},
            });
  // LB_GETTEXT writes through the address in lParam and returns the length without the closing
  // zero, 4 for "Date". The buffer has to be large enough for the item.
  char buffer[256];
  ASSERT_EQ(list.Perform(LB_GETTEXT, 2, reinterpret_cast<LParam>(buffer)), 4);
  EXPECT_STREQ(buffer, "Date");
}

TEST_F(ListBoxMessages, ASortedListAddsInOrderAndFindsInsertionPositions) {
  list.SetSorted(true);
  // Adding "APPLE" returns 0, the position of the "Apple" already there, and the count stays 3.
  // "bb" would go between banana and cherry, so LB_FINDSTRING answers 2, a position that does not
  // mean a match. LB_INSERTSTRING bypasses the sorting.
  RunSteps(list, {
                {"first", LB_ADDSTRING, 0, Text("cherry"), 0},
                {"before it", LB_ADDSTRING, 0, Text("Apple"), 0},
                {"between", LB_ADDSTRING, 0, Text("banana"), 1},
                {"a duplicate adds nothing", LB_ADDSTRING, 0, Text("APPLE"), 0},
                {"count", LB_GETCOUNT, 0, 0, 3},
                {"found case-insensitively", LB_FINDSTRING, 0, Text("BANANA"), 1},
                {"missing: its insertion position", LB_FINDSTRING, 0, Text("bb"), 2},
                {"missing exactly", LB_FINDSTRINGEXACT, 0, Text("bb"), -1},
                {"an insert lands where asked, unsorted", LB_INSERTSTRING, 0, Text("zebra"), 0},
            });
  char buffer[256];
  list.Perform(LB_GETTEXT, 0, reinterpret_cast<LParam>(buffer));
  EXPECT_STREQ(buffer, "zebra");
}

TEST_F(ListBoxMessages, SelectionBitsStayWithTheirItems) {
  list.SetSorted(true);
  list.SetMultiSelect(true);
  for (const char* text : {"banana", "cherry", "fig"}) list.Perform(LB_ADDSTRING, 0, Text(text));
  // For LB_SETSEL wParam is the new state and lParam the position. The selected cherry starts at
  // 1, moves to 2 when "apple" is added and to 3 when "zebra" is inserted, and is back at 1 after
  // two deletions at the top.
  list.Perform(LB_SETSEL, 1, 1);  // cherry
  list.Perform(LB_ADDSTRING, 0, Text("apple"));
  EXPECT_EQ(SelectedItems(list), std::vector<int>{2});
  // A refused duplicate must not shift the bits either.
  EXPECT_EQ(list.Perform(LB_ADDSTRING, 0, Text("Banana")), 1);
  EXPECT_EQ(SelectedItems(list), std::vector<int>{2});
  list.Perform(LB_INSERTSTRING, 0, Text("zebra"));
  EXPECT_EQ(SelectedItems(list), std::vector<int>{3});
  list.Perform(LB_DELETESTRING, 0);
  list.Perform(LB_DELETESTRING, 0);
  EXPECT_EQ(SelectedItems(list), std::vector<int>{1});
  EXPECT_EQ(list.Perform(LB_GETSELCOUNT), 1);
}

TEST_F(ListBoxMessages, MultipleSelectionMessages) {
  list.SetMultiSelect(true);
  Fill(list, 6);
  // The range packs its first position in the low word and its last in the high word, so (4 << 16)
  // | 2 selects 2 to 4. Taking out 3 and adding 0 leaves 0, 2 and 4, a count of 3.
  RunSteps(list, {
                {"select a range", LB_SELITEMRANGE, 1, (4 << 16) | 2, 0},
                {"a range beyond the list", LB_SELITEMRANGE, 1, (9 << 16) | 2, -1},
                {"deselect one", LB_SETSEL, 0, 3, 3},
                {"select one", LB_SETSEL, 1, 0, 0},
                {"count", LB_GETSELCOUNT, 0, 0, 3},
                {"a buffer of none", LB_GETSELITEMS, 0, 0, 0},
            });
  int32_t positions[8] = {};
  // wParam is the room in the buffer, so only the first two of the three selected positions are
  // written, in ascending order.
  EXPECT_EQ(list.Perform(LB_GETSELITEMS, 2, reinterpret_cast<LParam>(positions)), 2);
  EXPECT_EQ(positions[0], 0);
  EXPECT_EQ(positions[1], 2);
  // In a multiple-selection list a position past the end raises an exception here, where the range
  // message returns -1.
  EXPECT_THROW(list.Perform(LB_SETSEL, 1, 6), EBitsError);
}

TEST_F(ListBoxMessages, DeletingTheLastItemMovesTheCaretUpAndAnEmptiedListHasNone) {
  Fill(list, 3);
  list.Perform(LB_SETCURSEL, 2);
  // The result 2 is the number of items left, not the position. The current item was the last one,
  // so it falls back to the new last item, 1, then 0, then none.
  EXPECT_EQ(list.Perform(LB_DELETESTRING, 2), 2);
  EXPECT_EQ(list.Perform(LB_GETCURSEL), 1);
  list.Perform(LB_DELETESTRING, 1);
  EXPECT_EQ(list.Perform(LB_GETCURSEL), 0);
  list.Perform(LB_DELETESTRING, 0);
  EXPECT_EQ(list.Perform(LB_GETCURSEL), -1);
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(ListBoxMessages, CurrentItemMinusOneClearsTheSelection) {
  Fill(list, 3);
  list.SetItemIndex(1);
  list.SetItemIndex(-1);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_TRUE(SelectedItems(list).empty());
}

TEST_F(ListBoxMessages, ResetContentEmptiesTheListAndItsState) {
  Fill(list, 20);
  // Position 15 lies beyond the first page, so the reset has to bring the top index back to 0 as
  // well.
  list.Perform(LB_SETCURSEL, 15);
  EXPECT_EQ(list.Perform(LB_RESETCONTENT), 0);
  EXPECT_EQ(list.Perform(LB_GETCOUNT), 0);
  EXPECT_EQ(list.Perform(LB_GETCURSEL), -1);
  EXPECT_EQ(list.Perform(LB_GETTOPINDEX), 0);
  EXPECT_EQ(list.Perform(LB_GETSELCOUNT), 0);
}

TEST_F(ListBoxMessages, PositionsAreThirtyTwoBit) {
  list.SetMultiSelect(true);
  // The update bracket goes around the bulk fill of 70000 items.
  list.Items().BeginUpdate();
  Fill(list, 70000);
  list.Items().EndUpdate();
  // Cut to 16 bits, 65536 would become 0, so the check that item 0 is not selected would catch a
  // truncated position.
  EXPECT_EQ(list.Perform(LB_SETCURSEL, 65536), 65536);
  EXPECT_EQ(list.Perform(LB_GETCURSEL), 65536);
  EXPECT_EQ(list.Perform(LB_GETSEL, 0), 0);
  EXPECT_EQ(list.Items().Get(65536), "Item 65536");
  int32_t positions[2] = {};
  EXPECT_EQ(list.Perform(LB_GETSELITEMS, 2, reinterpret_cast<LParam>(positions)), 1);
  EXPECT_EQ(positions[0], 65536);
  // "Item 6999" itself lies before the start of the search. The first item from 65536 on that
  // begins with this text is "Item 69990".
  EXPECT_EQ(list.Perform(LB_SELECTSTRING, 65536, Text("Item 6999")), 69990);
  EXPECT_EQ(list.Perform(LB_INSERTSTRING, 65536, Text("inserted")), 65536);
  EXPECT_EQ(list.Items().Get(65536), "inserted");
}

TEST_F(ListBoxMessages, ItemRectsAnswerForVisibleItemsOnly) {
  Fill(list, 20);
  // With item 4 at the top and rows 16 high, item 5 starts at 16. Items 4 to 11 fill the page, 12
  // is partly visible below it, and 3 and 13 are out of view.
  list.Perform(LB_SETTOPINDEX, 4);
  QRect rect;
  EXPECT_EQ(list.Perform(LB_GETITEMRECT, 5, reinterpret_cast<LParam>(&rect)), 5);
  EXPECT_EQ(rect.top(), 16);
  EXPECT_EQ(rect.height(), 16);
  EXPECT_EQ(list.Perform(LB_GETITEMRECT, 3, reinterpret_cast<LParam>(&rect)), -1);
  // The partly visible row below the page counts while items remain.
  EXPECT_EQ(list.Perform(LB_GETITEMRECT, 12, reinterpret_cast<LParam>(&rect)), 12);
  EXPECT_EQ(list.Perform(LB_GETITEMRECT, 13, reinterpret_cast<LParam>(&rect)), -1);
}

TEST_F(ListBoxMessages, ItemHeightKeepsToTheFontsMinimum) {
  EXPECT_EQ(list.Perform(LB_GETITEMHEIGHT), 16);
  list.Perform(LB_SETITEMHEIGHT, 1);
  // The minimum depends on the font, so the test asks only for more than 1 and not for an exact
  // height.
  EXPECT_GT(list.Perform(LB_GETITEMHEIGHT), 1);
  list.Perform(LB_SETITEMHEIGHT, 20);
  EXPECT_EQ(list.Perform(LB_GETITEMHEIGHT), 20);
}

TEST_F(ListBoxMessages, EveryHandledMessageIsReported) {
  QSignalSpy handled(&list, &TFakeListBox::MessageHandled);
  list.Perform(LB_ADDSTRING, 0, Text("one"));
  list.Perform(LB_SETCURSEL, 0);
  // This message is not handled, so it adds no signal and the count stays at two for three calls.
  list.Perform(LB_GETHORIZONTALEXTENT);
  ASSERT_EQ(handled.count(), 2);
  EXPECT_EQ(handled.at(0).at(0).toUInt(), LB_ADDSTRING);
  EXPECT_EQ(handled.at(1).at(0).toUInt(), LB_SETCURSEL);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

TEST_F(ListBoxMessages, TheScrollBarIsScaledBeyondAThousandPositions) {
  Fill(list, 5000);
  ASSERT_EQ(list.Rows(), 8);
  // 5000 items on a page of 8 give 4992 as the last top position, which the bar maps to 1000. Top
  // 2496 is therefore bar value 2496 * 1000 / 4992 = 500, and thumb position 250 leads back to 250
  // * 4992 / 1000 = 1248.
  list.Perform(LB_SETTOPINDEX, 2496);
  QScrollBar* bar = list.verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 1000);
  EXPECT_EQ(bar->value(), 500);
  list.DoVScroll(SB_THUMBTRACK, 250);
  EXPECT_EQ(list.Perform(LB_GETTOPINDEX), 1248);
  list.DoVScroll(SB_BOTTOM);
  EXPECT_EQ(list.Perform(LB_GETTOPINDEX), 4992);
  EXPECT_EQ(bar->value(), 1000);
}

TEST_F(ListBoxMessages, ASmallRangeScrollsByItems) {
  Fill(list, 20);
  QScrollBar* bar = list.verticalScrollBar();
  EXPECT_EQ(bar->maximum(), 12);
  struct Case {
    int code;
    int position;
    int top;
  };
  // The last top position is 20 - 8 = 12, small enough for the bar to use item positions directly.
  // A page is 8 items: 1 goes to 9, and the next page stops at 12 instead of 17. Going up, 12 goes
  // to 4 and then stops at 0.
  for (const Case& c : std::vector<Case>{{SB_LINEDOWN, 0, 1},
                                         {SB_PAGEDOWN, 0, 9},
                                         {SB_PAGEDOWN, 0, 12},
                                         {SB_LINEDOWN, 0, 12},
                                         {SB_PAGEUP, 0, 4},
                                         {SB_PAGEUP, 0, 0},
                                         {SB_LINEUP, 0, 0},
                                         {SB_THUMBPOSITION, 7, 7},
                                         {SB_TOP, 0, 0}}) {
    list.DoVScroll(c.code, c.position);
    EXPECT_EQ(list.Perform(LB_GETTOPINDEX), c.top) << "code " << c.code;
    EXPECT_EQ(bar->value(), c.top);
  }
}

TEST_F(ListBoxMessages, TheScrollBarShowsOnlyWhenItemsPassThePage) {
  Fill(list, 8);
  EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Fill adds to what is there, so this makes nine items, one more than the page holds. Deleting
  // one brings back the exact fit, which needs no bar.
  Fill(list, 1);
  EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  list.Perform(LB_DELETESTRING, 0);
  EXPECT_EQ(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ListBoxMessages, DeletingNearTheEndPullsThePageBack) {
  Fill(list, 20);
  list.Perform(LB_SETTOPINDEX, 12);
  // 19 items on a page of 8 leave 11 as the last top position; staying at 12 would show an empty
  // row at the bottom.
  list.Perform(LB_DELETESTRING, 19);
  EXPECT_EQ(list.Perform(LB_GETTOPINDEX), 11);
}

}  // namespace
}  // namespace kb::controls
