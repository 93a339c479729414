// The editing grid as a window: the cell editor with completion from the column's list box, the
// editing keys, row selection and dragging by the line numbers, the clipboard between grids,
// undo of what the editor and the mouse do, and the drawing of the grid's own columns.
#include "controls/egrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "platform/testing/recordingsinks.h"

namespace kb::controls {
namespace {

// Drives a TEditGrid mostly as a user would, with synthesized keys and mouse events, and checks
// the cells, selection, editor, clipboard and painted pixels that result. Each test gets a fresh
// form holding the grid and a hidden list box of three items, shown and focused before the body
// runs. A typical test fills the first data column, opens the cell editor, sends its events and
// reads the cells back. Events are sent synchronously, so results can be checked on the next line.
// Undo is tested as whole steps: one Undo must bring back the earlier cells.
class EditGrid : public ::testing::Test {
 protected:
  EditGrid() {
    form.resize(600, 400);
    grid = new TEditGrid(&form);
    grid->setGeometry(10, 10, 420, 200);
    list = new THListBox(&form);
    list->hide();
    for (const char* item : {"Salt", "Sugar", "Sugar, brown"}) list->Items().Add(item);
    form.show();
    QApplication::processEvents();
    form.activateWindow();
    grid->setFocus();
    // Showing, activating and focusing take effect through queued events, so the queue is run once
    // after show and again after the focus request.
    QApplication::processEvents();
  }

  // The cast is unchecked, so it holds only while the grid's in-place editor is a TFFInplaceEdit.
  // A null editor stays null, which EditCell tests for.
  TFFInplaceEdit* Editor() const { return static_cast<TFFInplaceEdit*>(grid->InplaceEditor()); }

  void EditCell(int col, int row) {
    grid->SetRow(row);
    grid->SetCol(col);
    grid->ShowEditor();
    // A fatal assertion leaves this helper only; the test that called it goes on with its next
    // line.
    ASSERT_NE(Editor(), nullptr);
  }

  // Adds one to the row count for the fixed row: three names give RowCount 4 and fill rows 1 to 3.
  // These writes leave no undo step, which the tests rely on when they expect CanUndo to be false
  // after a single Undo.
  void FillRows(const std::vector<std::string>& firstColumn) {
    grid->SetRowCount(static_cast<int>(firstColumn.size()) + 1);
    for (size_t i = 0; i < firstColumn.size(); ++i) grid->SetCells(1, static_cast<int>(i) + 1, firstColumn[i]);
  }

  // Starts below the fixed rows, so the length of the result also shows how many data rows there
  // are. Comparing it with a list checks order and row count together.
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> cells;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) cells.push_back(grid->Cells(col, row));
    return cells;
  }

  // The point is in viewport coordinates, the same as CellRect. As Qt defines it, `buttons` is the
  // state after the event, so a press passes LeftButton and a release NoButton, while a move has
  // no button of its own.
  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* area = grid->viewport();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), QPointF(area->mapToGlobal(point)), button, buttons, modifiers);
    QApplication::sendEvent(area, &event);
  }
  void ClickCell(int col, int row, Qt::KeyboardModifiers modifiers = {}) {
    const QPoint point = grid->CellRect(col, row).center();
    Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton, modifiers);
    Mouse(QEvent::MouseButtonRelease, point, Qt::NoButton, modifiers);
  }

  QWidget form;
  // The form owns the grid and the list as child widgets, so the fixture deletes neither. A test
  // may delete the grid itself, since Qt takes a deleted child off its parent.
  TEditGrid* grid = nullptr;
  THListBox* list = nullptr;
};

// Matching ignores case and the typed letters keep theirs: "sug" finds "Sugar", the first match at
// index 1, and gives "sugar". The added "ar" is selected so that the next key replaces it, and the
// cell already holds the completed text.
TEST_F(EditGrid, TypingCompletesFromTheColumnsListBox) {
  grid->SetColumnListBox(1, list);
  EditCell(1, 1);
  QTest::keyClicks(Editor(), "sug");
  EXPECT_EQ(Editor()->text(), "sugar");
  EXPECT_EQ(Editor()->selectedText(), "ar");
  EXPECT_EQ(grid->Cells(1, 1), "sugar");
  EXPECT_EQ(list->ItemIndex(), 1);
  // The list drops down under the cell, as wide as the cell.
  ASSERT_TRUE(list->isVisible());
  const QRect cell = grid->CellRect(1, 1);
  // The list is a child of the form while the cell's rectangle belongs to the viewport, so the
  // expected position is converted through global coordinates.
  EXPECT_EQ(list->pos(), form.mapFromGlobal(grid->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 4))));
  EXPECT_EQ(list->width(), cell.width());

  // Backspace takes the completed tail only; Down takes the next item whole.
  QTest::keyClick(Editor(), Qt::Key_Backspace);
  // Deleting must not complete again, or "sug" would turn straight back into "sugar" and the tail
  // could not be removed.
  EXPECT_EQ(Editor()->text(), "sug");
  QTest::keyClick(Editor(), Qt::Key_Down);
  // Down moves from item 1 to item 2 and takes its text as written, capital included, all of it
  // selected.
  EXPECT_EQ(Editor()->text(), "Sugar, brown");
  EXPECT_EQ(Editor()->selectedText(), "Sugar, brown");
  EXPECT_EQ(grid->Cells(1, 1), "Sugar, brown");
}

TEST_F(EditGrid, CompletionTakesTheItemUpToItsTabbedPart) {
  list->Items().Clear();
  list->Items().Add("Salt\t1 tsp");
  grid->SetColumnListBox(1, list);
  EditCell(1, 1);
  // With this set, the completion stops at the tab: "s" gives "salt" and leaves out the amount
  // after it.
  Editor()->SetTabbedItem(1);
  QTest::keyClicks(Editor(), "s");
  EXPECT_EQ(Editor()->text(), "salt");
}

TEST_F(EditGrid, WithoutAListOnEditSearchMayExtendTheText) {
  grid->OnEditSearch = [](TCustomEditGrid&, std::string& text) {
    // The handler sees the text typed so far and may lengthen it. "t" passes unchanged; "to"
    // becomes "tomato", and the four letters beyond the typed two are selected.
    if (text == "to") text = "tomato";
  };
  EditCell(2, 1);
  QTest::keyClicks(Editor(), "to");
  EXPECT_EQ(Editor()->text(), "tomato");
  EXPECT_EQ(Editor()->selectedText(), "mato");
}

// Binding a list to a column before one that is already bound shifts the later binding by one: the
// list bound to column 3 is found at column 4 after column 1 gets its own. Columns without a list
// give null.
TEST_F(EditGrid, AListBoxGoesWithItsColumnAndMovesRightWhenOneIsBoundBeforeIt) {
  THListBox other(&form);
  grid->SetColumnListBox(3, list);
  grid->SetColumnListBox(1, &other);
  EXPECT_EQ(grid->GetColumnListBox(1), &other);
  EXPECT_EQ(grid->GetColumnListBox(3), nullptr);
  EXPECT_EQ(grid->GetColumnListBox(4), list);
  EXPECT_EQ(grid->GetColumnListBox(9), nullptr);

  EditCell(4, 1);
  EXPECT_EQ(Editor()->ListBox(), list);
  EXPECT_TRUE(list->WantTab());  // while bound
  grid->SetCol(2);
  EXPECT_EQ(Editor()->ListBox(), nullptr);
  EXPECT_FALSE(list->WantTab());
}

// Here the current column changes through SetSelection and not SetCol. The editor must still drop
// the list of the column it left, or completion in column 1 would use column 3's items.
TEST_F(EditGrid, TheEditorTakesTheListOfTheColumnARowOperationMovesItTo) {
  grid->SetColumnListBox(3, list);
  FillRows({"a", "b", "c"});
  EditCell(3, 2);
  ASSERT_EQ(Editor()->ListBox(), list);
  grid->SetSelection(grid->WholeRowBlock(2, 1));  // the current cell goes to column 1
  EXPECT_EQ(Editor()->ListBox(), nullptr);
  EXPECT_FALSE(list->isVisible());
}

TEST_F(EditGrid, AnItemPickedInTheListGoesIntoTheEditor) {
  grid->SetOptions(grid->Options() | goAlwaysShowEditor | goTabs);
  grid->SetColumnListBox(1, list);
  EditCell(1, 1);
  list->show();
  // Changing the item index is enough to fill the editor and the cell; no key or click is needed.
  list->SetItemIndex(2);
  EXPECT_EQ(Editor()->text(), "Sugar, brown");
  EXPECT_EQ(grid->Cells(1, 1), "Sugar, brown");
  // Tab in the list hides it and moves the grid on.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Tab);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(grid->Col(), 2);
}

// The editor has the focus when the grid is destroyed, so focus changes arrive during destruction.
// The list outlives the grid and must be released, which shows in WantTab going back to false.
TEST_F(EditGrid, AGridGoesWithItsFocusedEditorAndLetsGoOfItsList) {
  grid->SetColumnListBox(1, list);
  EditCell(1, 1);
  Editor()->setFocus();
  QApplication::processEvents();
  delete grid;
  grid = nullptr;
  QApplication::processEvents();
  EXPECT_FALSE(list->WantTab());
}

TEST_F(EditGrid, TypingIsUndoneInOneStepAndRedone) {
  grid->SetCells(1, 1, "x");
  EditCell(1, 1);
  // Puts the caret after "x" and clears any selection, so the typed letters are appended and do
  // not replace it.
  Editor()->setCursorPosition(1);
  QTest::keyClicks(Editor(), "abc");
  EXPECT_EQ(grid->Cells(1, 1), "xabc");
  grid->Undo();
  EXPECT_EQ(grid->Cells(1, 1), "x");
  // Undo has to refresh the open editor as well as the cell, or the two would show different
  // texts.
  EXPECT_EQ(Editor()->text(), "x");
  EXPECT_FALSE(grid->CanUndo());
  grid->Redo();
  EXPECT_EQ(grid->Cells(1, 1), "xabc");
}

// Row 1 is the only data row and column 4 the last column, so Enter there adds row 2 and goes to
// its first data column with the editor still open. The second Enter is pressed at column 1, so it
// only moves to column 2 and the row count stays 3.
TEST_F(EditGrid, EnterAtTheEndOfTheLastRowAddsARow) {
  grid->SetEditOptions(grid->EditOptions() | goReturn);
  grid->SetRowCount(2);
  EditCell(4, 1);
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_TRUE(grid->EditorShowing());
  // Elsewhere Enter acts as Tab.
  grid->SetOptions(grid->Options() | goTabs);
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->RowCount(), 3);
}

TEST_F(EditGrid, TabsWrapToTheNextRowAndBackspaceWrapsBack) {
  grid->SetOptions(grid->Options() | goTabs | goAlwaysShowEditor);
  grid->SetEditOptions(grid->EditOptions() | goTabsAddRows);
  grid->SetEditOptions2(goBackspaceWraps);
  grid->SetEndFixedCols(1);  // column 4 is drawn fixed: the last editable column is 3
  grid->SetCells(3, 1, "end");
  EditCell(3, 1);
  QTest::keyClick(Editor(), Qt::Key_Tab);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  QTest::keyClick(Editor(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 1);
  grid->SetCol(1);
  grid->SetRow(2);
  QTest::keyClick(Editor(), Qt::Key_Backspace);  // empty cell: back to the end of the row above
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(Editor()->text(), "end");
  EXPECT_EQ(Editor()->cursorPosition(), 3);
}

TEST_F(EditGrid, EndFixedColumnsCannotBeSelected) {
  grid->SetEndFixedCols(2);
  ClickCell(3, 2);
  // Of columns 0 to 4 the last two are end columns. The test only requires that the click does not
  // land on column 3, not where the current cell stays.
  EXPECT_NE(grid->Col(), 3);
  ClickCell(2, 2);
  EXPECT_EQ(grid->Col(), 2);
}

TEST_F(EditGrid, LeavingACellFiresCellExitWithTheEditorsText) {
  std::vector<std::pair<int, int>> exits;
  std::string textAtExit;
  grid->OnCellExit = [&](TCustomEditGrid& sender, int col, int row) {
    exits.push_back({col, row});
    // Reads the cell inside the handler, which proves that the editor's text is stored before the
    // event fires.
    textAtExit = sender.Cells(col, row);
  };
  EditCell(1, 1);
  // Moving to the start cell in EditCell may fire exits of its own, which must not be counted.
  exits.clear();
  QTest::keyClicks(Editor(), "ab");
  ClickCell(2, 3);
  // The click changes both column and row, yet the move counts as one exit.
  ASSERT_EQ(exits.size(), 1u);
  EXPECT_EQ(exits[0], (std::pair<int, int>{1, 1}));
  EXPECT_EQ(textAtExit, "ab");
}

TEST_F(EditGrid, DeleteOnAnEmptyRowRemovesItAndHandsOverItsObject) {
  grid->SetEditOptions(grid->EditOptions() | goDeleteRows);
  FillRows({"a", "", "c"});
  int item = 0;
  // The object sits in column 0 of the empty row. When that row goes, the object is passed to
  // OnDeleteObject, and row 2 then has the null object of the old row 3.
  grid->SetObjects(0, 2, &item);
  void* deleted = nullptr;
  grid->OnDeleteObject = [&](TCustomEditGrid&, void* object) { deleted = object; };
  EditCell(1, 1);
  Editor()->setCursorPosition(1);
  QTest::keyClicks(Editor(), "b");  // an undo record for the row about to shift
  EditCell(1, 2);
  QTest::keyClick(Editor(), Qt::Key_Delete);
  EXPECT_EQ(deleted, &item);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"ab", "c"}));
  EXPECT_EQ(grid->Objects(0, 2), nullptr);
  EXPECT_FALSE(grid->CanUndo());  // nothing left that would restore the wrong row
  // On a row with text, Delete edits the text.
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(Editor()->text(), "c");
  Editor()->setCursorPosition(0);
  QTest::keyClick(Editor(), Qt::Key_Delete);
  EXPECT_EQ(grid->Cells(1, 2), "");
  // The key press that empties a row does not also remove it.
  EXPECT_EQ(grid->RowCount(), 3);
}

// The key goes to the open editor, but with a block selected it removes rows 2 and 3 and leaves
// the text alone. Unlike the removal of an empty row, this can be undone, and one Undo brings both
// rows back.
TEST_F(EditGrid, DeleteWithABlockSelectedDeletesTheRowsAsOneStep) {
  FillRows({"a", "b", "c", "d"});
  EditCell(1, 2);
  grid->SetSelection(grid->WholeRowBlock(2, 2));
  QTest::keyClick(Editor(), Qt::Key_Delete);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "d"}));
  grid->Undo();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_FALSE(grid->CanUndo());
}

TEST_F(EditGrid, TheGridsDeleteKeyDeletesTheSelectedRows) {
  FillRows({"a", "b", "c"});
  // Without the editor the key reaches the grid's own handler, a different path from the editor's
  // Delete.
  grid->HideEditor();
  grid->SetSelection(grid->WholeRowBlock(1, 1));
  QTest::keyClick(grid, Qt::Key_Delete);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"b", "c"}));
}

TEST_F(EditGrid, EndAndHomeGoToTheLastAndFirstRows) {
  FillRows({"a", "b", "c", "d"});
  grid->HideEditor();
  // End changes the row only when the last column is already current, so the test starts there.
  grid->SetCol(4);
  grid->SetRow(2);
  QTest::keyClick(grid, Qt::Key_End);
  EXPECT_EQ(grid->Row(), 4);
  grid->SetCol(1);
  QTest::keyClick(grid, Qt::Key_Home);
  EXPECT_EQ(grid->Row(), 1);
  QTest::keyClick(grid, Qt::Key_End);  // not in the last column: the last column first
  EXPECT_EQ(grid->Col(), 4);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(EditGrid, ASingleClickEntersTheCellWithTheCaretUnderThePointer) {
  grid->SetEditOptions(grid->EditOptions() | goSingleClickEntry);
  grid->SetCells(2, 3, "abcdefgh");
  grid->HideEditor();
  const QRect cell = grid->CellRect(2, 3);
  const QPoint point(cell.left() + cell.width() - 4, cell.center().y());
  Mouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
  ASSERT_TRUE(grid->EditorShowing());
  EXPECT_FALSE(Editor()->hasSelectedText());
  // The expected caret is worked out from the same point mapped into the editor, so it does not
  // depend on the font. The check for more than 0 rules out a caret simply left at the start.
  EXPECT_EQ(Editor()->cursorPosition(), Editor()->cursorPositionAt(Editor()->mapFrom(grid->viewport(), point)));
  EXPECT_GT(Editor()->cursorPosition(), 0);
}

// The plain click sets the anchor at row 2 and Shift clicks extend from it. Row 4 gives rows 2 to
// 4; row 1 then gives rows 1 to 2, so the anchor has not moved.
TEST_F(EditGrid, ClicksOnTheLineNumbersSelectWholeRows) {
  FillRows({"a", "b", "c", "d"});
  ClickCell(0, 2);
  EXPECT_EQ(grid->Selection(), grid->WholeRowBlock(2, 1));
  ClickCell(0, 4, Qt::ShiftModifier);
  EXPECT_EQ(grid->Selection(), grid->WholeRowBlock(2, 3));
  ClickCell(0, 1, Qt::ShiftModifier);
  EXPECT_EQ(grid->Selection(), grid->WholeRowBlock(1, 2));
}

TEST_F(EditGrid, DraggingRowsByTheirNumbersMovesThemAndIsUndone) {
  grid->SetEditOptions2(goShowDragLine);
  FillRows({"a", "b", "c", "d", "e"});
  std::vector<std::pair<int, int>> moved;
  grid->OnRowMoved = [&](TCustomEditGrid&, int from, int to) { moved.push_back({from, to}); };
  bool endedOnGrid = false;
  grid->OnEndDrag = [&](TCustomEditGrid&, QObject* target, int, int) { endedOnGrid = target == grid; };
  ClickCell(0, 1);
  ClickCell(0, 2, Qt::ShiftModifier);  // rows a and b

  const QPoint start = grid->CellRect(0, 1).center();
  const QPoint target = grid->CellRect(0, 5).center();
  Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  // True from the press on the selected rows, before the pointer has moved.
  EXPECT_TRUE(grid->DragBegun());
  Mouse(QEvent::MouseMove, start + QPoint(0, 10), Qt::LeftButton);
  Mouse(QEvent::MouseMove, target, Qt::LeftButton);
  EXPECT_TRUE(grid->DragLineShown());
  EXPECT_EQ(grid->DragLineRow(), 5);
  EXPECT_TRUE(grid->DragOutlineShown());
  Mouse(QEvent::MouseButtonRelease, target, Qt::NoButton);

  // Dropped on row 5 (e): the two rows end just above it.
  EXPECT_EQ(Column(1), (std::vector<std::string>{"c", "d", "a", "b", "e"}));
  // The target is counted before the rows are taken out. Two rows dropped on row 5 therefore start
  // at 5 - 2 = 3 and leave "e" in row 5.
  EXPECT_EQ(grid->Selection().Top, 3);
  EXPECT_FALSE(grid->DragBegun());
  EXPECT_FALSE(grid->DragLineShown());
  EXPECT_TRUE(endedOnGrid);
  // One event covers the whole block, not one for each row.
  EXPECT_EQ(moved.size(), 1u);
  grid->Undo();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

// A press inside the selection cannot reduce it at once, because it may start a drag of all the
// selected rows. The selection shrinks to the pressed row only when the button is released without
// a move.
TEST_F(EditGrid, APressOnTheSelectionWithoutMovingSelectsThatRow) {
  FillRows({"a", "b", "c"});
  ClickCell(0, 1);
  ClickCell(0, 3, Qt::ShiftModifier);
  ClickCell(0, 2);  // inside the selection: a pending drag that never began
  EXPECT_EQ(grid->Selection(), grid->WholeRowBlock(2, 1));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(EditGrid, RowsGoBetweenGridsOfTheSameKindOnly) {
  FillRows({"a", "b", "c"});
  grid->SetCells(2, 1, "a2");
  grid->SetClipboardHeader("Kettle Bard v3.00 Recipe Lines\r");
  grid->SetSelection(grid->WholeRowBlock(1, 2));
  grid->Copy();
  // The header line names the kind of rows. Each row then gives columns 1 to 4, with tabs between
  // the cells and a carriage return at its end; the line number column is not copied. Empty cells
  // keep their tabs, so "b" is followed by three.
  EXPECT_EQ(QApplication::clipboard()->text(), "Kettle Bard v3.00 Recipe Lines\ra\ta2\t\t\rb\t\t\t\r");

  TEditGrid shopping(&form);
  shopping.SetClipboardHeader("Kettle Bard v3.00 Shopping List Lines\r");
  EXPECT_FALSE(shopping.CanPaste());
  // Called although CanPaste is false: the paste must do nothing by itself when the header belongs
  // to another kind of grid.
  shopping.Paste();
  EXPECT_EQ(shopping.RowCount(), 5);
  EXPECT_EQ(shopping.Cells(1, 1), "");

  TEditGrid recipe(&form);
  recipe.SetClipboardHeader("Kettle Bard v3.00 Recipe Lines\r");
  ASSERT_TRUE(recipe.CanPaste());
  recipe.SetCells(1, 1, "old");
  // Rows are pasted in front of the current row, so "old" moves from row 1 to row 3 and the count
  // goes from 5 to 7.
  recipe.SetRow(1);
  recipe.Paste();
  EXPECT_EQ(recipe.RowCount(), 7);  // two rows in, the old first row after them
  EXPECT_EQ(recipe.Cells(1, 1), "a");
  EXPECT_EQ(recipe.Cells(2, 1), "a2");
  EXPECT_EQ(recipe.Cells(1, 2), "b");
  EXPECT_EQ(recipe.Cells(1, 3), "old");
  recipe.Undo();
  EXPECT_EQ(recipe.RowCount(), 5);
  EXPECT_EQ(recipe.Cells(1, 1), "old");
}

TEST_F(EditGrid, CutCopiesAndDeletesInOneStep) {
  FillRows({"a", "b", "c"});
  grid->SetSelection(grid->WholeRowBlock(2, 1));
  int changes = 0;
  grid->OnEditChange = [&](TCustomEditGrid&) { ++changes; };
  grid->Cut();
  // No header was set here, so the text starts with the grid's default one.
  EXPECT_EQ(QApplication::clipboard()->text(), "TEditGrid100\rb\t\t\t\r");
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "c"}));
  EXPECT_GE(changes, 1);
  grid->Undo();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(grid->CanUndo());
  grid->Redo();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "c"}));
}

TEST_F(EditGrid, AFixedSizeGridRefusesAPasteThatWouldPushFilledRowsOut) {
  // Must exist before the paste, so that the warning is recorded here.
  platform::testing::RecordingMessageSink messages;
  FillRows({"a", "b", "c"});
  // All three data rows are filled and the count is now fixed, so one more row at the top would
  // push "c" out. The paste is refused as a whole, with one warning.
  grid->SetRowCountFixed(true);
  QApplication::clipboard()->setText("TEditGrid100\rx\ty\tz\tw\r");
  grid->SetRow(1);
  grid->Paste();
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].type, platform::DialogType::Warning);
}

TEST_F(EditGrid, DrawsLineNumbersAndTheFixedLookingEndColumns) {
  grid->SetColor(Qt::white);
  grid->SetFixedColor(QColor(0xC0, 0xC0, 0xC0));
  grid->SetEndFixedCols(1);
  grid->HideEditor();
  QApplication::processEvents();
  const QImage image = grid->viewport()->grab().toImage();
  // Counts dark pixels, those with a grey value under 128. White and the fixed colour, grey 192,
  // do not count, so inside a cell only its text does. Callers shrink the rectangle by one pixel
  // to keep the grid lines out.
  auto inkIn = [&](const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) count += qGray(image.pixel(x, y)) < 128;
    return count;
  };
  // Column 0 of rows 1 and 2 shows "2" and "3"; the data cells are empty.
  EXPECT_GT(inkIn(grid->CellRect(0, 1).adjusted(1, 1, -1, -1)), 0);
  // An empty data cell must give zero, which shows that the ink found in column 0 comes from the
  // number.
  EXPECT_EQ(inkIn(grid->CellRect(2, 1).adjusted(1, 1, -1, -1)), 0);
  // The end column looks fixed: its face colour and a black frame.
  const QRect end = grid->CellRect(4, 2);
  EXPECT_EQ(QColor(image.pixel(end.center())), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(QColor(image.pixel(end.left(), end.center().y())), QColor(Qt::black));
  grid->SetShowLineNumbers(false);
  // The first image is a snapshot, so the grid has to be grabbed again after the option changes.
  const QImage plain = grid->viewport()->grab().toImage();
  const QRect number = grid->CellRect(0, 1).adjusted(1, 1, -1, -1);
  int ink = 0;
  for (int y = number.top(); y <= number.bottom(); ++y)
    for (int x = number.left(); x <= number.right(); ++x) ink += qGray(plain.pixel(x, y)) < 128;
  EXPECT_EQ(ink, 0);
}

// Inverting the same line twice restores the pixels, so the second call removes the line. The
// whole image is compared, to catch any trace left elsewhere; the hidden editor keeps its caret
// out of the pictures.
TEST_F(EditGrid, TheDropLineIsDrawnInvertedAcrossTheTargetRow) {
  grid->SetColor(Qt::white);
  grid->HideEditor();
  const QRect row3 = grid->CellRect(2, 3);
  const QImage before = grid->viewport()->grab().toImage();
  grid->InvertDragLine(3);
  const QImage shown = grid->viewport()->grab().toImage();
  EXPECT_NE(before.pixel(row3.center().x(), row3.top()), shown.pixel(row3.center().x(), row3.top()));
  grid->InvertDragLine(3);
  EXPECT_EQ(grid->viewport()->grab().toImage(), before);
}

}  // namespace
}  // namespace kb::controls
