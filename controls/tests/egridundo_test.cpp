// The editing grid's model: row operations, undo and redo, and rows as clipboard text, all
// without a window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controls/egridclip.h"
#include "controls/egridundo.h"
#include "platform/testing/recordingsinks.h"

namespace kb::controls {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Columns 1.. of every row.
Rows DataOf(const TGridModel& grid) {
  // Row 0 is read too, so a snapshot starts with the fixed row, which Fill leaves blank.
  Rows rows;
  for (int row = 0; row < grid.RowCount(); ++row) {
    std::vector<std::string> cells;
    for (int col = 1; col < grid.ColCount(); ++col) cells.push_back(grid.Cell(col, row));
    rows.push_back(cells);
  }
  return rows;
}

// A grid of 3 data columns (plus the line-number column) and one fixed row, rows named
// "<letter><column>": row 1 a1 a2 a3, row 2 b1 b2 b3, ...
void Fill(TEditGridModel& grid, int dataRows) {
  // Row 2, column 3 gets 'a' + 1 and '0' + 3, so "b3". None of these calls leaves an undo record,
  // so a test can expect CanUndo to be false once its own steps are undone.
  grid.SetColCount(4);
  grid.SetRowCount(dataRows + 1);
  for (int row = 1; row <= dataRows; ++row)
    for (int col = 1; col < 4; ++col) grid.SetCell(col, row, std::string(1, char('a' + row - 1)) + char('0' + col));
}

std::vector<std::string> Column1(const TGridModel& grid) {
  std::vector<std::string> cells;
  for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) cells.push_back(grid.Cell(1, row));
  return cells;
}

using Column = std::vector<std::string>;

// Typing: the editor hands each key's text before it acts.
void Type(TEditGridModel& grid, const std::string& typed) {
  // RecordEditKey gets the text as it was before the key, since that is what an undo puts back.
  // Typing "abc" onto "x" hands over "x", "xa" and "xab" in turn, and the run still makes one
  // record.
  std::string text = grid.Cell(grid.Col(), grid.Row());
  for (char c : typed) {
    grid.RecordEditKey(text);
    text += c;
    grid.SetCell(grid.Col(), grid.Row(), text);
  }
}

TEST(EditGridUndo, TypingInOneCellIsUndoneInOneStepAndRedone) {
  TEditGridModel grid;
  grid.SetCell(1, 1, "x");
  grid.SetCurrent(1, 1);
  Type(grid, "abc");
  EXPECT_EQ(grid.Cell(1, 1), "xabc");
  EXPECT_EQ(grid.UndoList().size(), 1u);
  grid.Undo();
  EXPECT_EQ(grid.Cell(1, 1), "x");
  EXPECT_FALSE(grid.CanUndo());
  grid.Redo();
  EXPECT_EQ(grid.Cell(1, 1), "xabc");
  EXPECT_FALSE(grid.CanRedo());
}

TEST(EditGridUndo, TypingInTwoCellsIsTwoSteps) {
  TEditGridModel grid;
  grid.SetCurrent(1, 1);
  Type(grid, "ab");
  grid.SetCurrent(2, 1);
  Type(grid, "cd");
  grid.Undo();
  EXPECT_EQ(grid.Cell(2, 1), "");
  EXPECT_EQ(grid.Cell(1, 1), "ab");
  EXPECT_EQ(grid.Current(), (TGridCoord{2, 1}));  // the grid went to the cell it restored
  grid.Undo();
  EXPECT_EQ(grid.Cell(1, 1), "");
}

TEST(EditGridUndo, TypingAfterAnUndoIsItsOwnStep) {
  TEditGridModel grid;
  grid.SetCurrent(1, 1);
  Type(grid, "ab");
  grid.SetCurrent(2, 1);
  Type(grid, "x");
  grid.Undo();
  // If this key were taken as more of the undone typing, no new record would be pushed, and the
  // next Undo would take back "ab" in column 1 instead.
  Type(grid, "z");  // in the same cell as the undone typing
  grid.Undo();
  EXPECT_EQ(grid.Cell(2, 1), "");
  EXPECT_EQ(grid.Cell(1, 1), "ab");
}

TEST(EditGridUndo, UndoOnAnEmptyListDoesNothing) {
  TEditGridModel grid;
  grid.SetCell(1, 1, "kept");
  EXPECT_FALSE(grid.CanUndo());
  grid.Undo();
  grid.Redo();
  EXPECT_EQ(grid.Cell(1, 1), "kept");
}

TEST(EditGridUndo, ANewEditAfterAnUndoEmptiesTheRedoList) {
  TEditGridModel grid;
  Fill(grid, 3);
  grid.SetSelection(grid.WholeRowBlock(1, 1));
  grid.DeleteSelectedRows();
  grid.Undo();
  ASSERT_TRUE(grid.CanRedo());
  Type(grid, "q");
  EXPECT_FALSE(grid.CanRedo());
}

// One deletion from a grid with data rows a1 to d1. The after column lists data rows only, while
// rowCountAfter also counts the fixed row: two rows left means a count of 3.
struct DeleteCase {
  const char* name;
  bool rowCountFixed;
  int top, bottom;
  Column after;
  int rowCountAfter;
};

// GoogleTest finds this overload by argument lookup and prints the name in place of the struct's
// bytes.
void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class EditGridDelete : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(EditGridDelete, RemovesTheRowsAndIsUndoneAndRedoneInOneStep) {
  const DeleteCase& c = GetParam();
  TEditGridModel grid;
  Fill(grid, 4);
  grid.SetRowCountFixed(c.rowCountFixed);
  const Rows before = DataOf(grid);
  const TGridRect selection{1, c.top, 3, c.bottom};
  grid.SetSelection(selection);
  int changes = 0;
  grid.OnEditChange = [&] { ++changes; };

  grid.DeleteSelectedRows();
  EXPECT_EQ(Column1(grid), c.after);
  EXPECT_EQ(grid.RowCount(), c.rowCountAfter);
  // The selection lands on the row that moved into the gap, or on the last row if the deletion
  // reached the end. Deleting row 4 leaves a RowCount of 4, so min(4, 3) selects row 3.
  EXPECT_EQ(grid.Selection(), grid.WholeRowBlock(std::min(c.top, grid.RowCount() - 1), 1));
  EXPECT_EQ(changes, 1);
  const Rows deleted = DataOf(grid);

  grid.Undo();
  EXPECT_EQ(DataOf(grid), before);
  EXPECT_EQ(grid.Selection(), selection);
  EXPECT_FALSE(grid.CanUndo());
  grid.Redo();
  EXPECT_EQ(DataOf(grid), deleted);
  EXPECT_FALSE(grid.CanRedo());
  // A second Undo shows that Redo put a complete step back on the undo list, not just the changed
  // cells.
  grid.Undo();
  EXPECT_EQ(DataOf(grid), before);
}

// With a free row count the grid shrinks, 5 - 2 = 3 for the middle rows, but it keeps one blank
// data row when all four go. With a fixed count, c1 and d1 move up and two blank rows fill the
// end, so the count stays 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditGridDelete,
    ::testing::Values(DeleteCase{"MiddleRows", false, 2, 3, {"a1", "d1"}, 3},
                      DeleteCase{"LastRow", false, 4, 4, {"a1", "b1", "c1"}, 4},
                      DeleteCase{"AllRowsKeepOneDataRow", false, 1, 4, {""}, 2},
                      DeleteCase{"FixedCountLeavesBlankRowsAtTheEnd", true, 1, 2, {"c1", "d1", "", ""}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditGridUndo, ClearBlockIsOneStepAroundTheDeletion) {
  TEditGridModel grid;
  Fill(grid, 3);
  const Rows before = DataOf(grid);
  grid.SetSelection(grid.WholeRowBlock(2, 1));
  // On a block of whole rows ClearBlock removes the rows instead of blanking their cells, and one
  // Undo has to take back everything it recorded.
  grid.ClearBlock();
  EXPECT_EQ(Column1(grid), (Column{"a1", "c1"}));
  grid.Undo();
  EXPECT_EQ(DataOf(grid), before);
  EXPECT_FALSE(grid.CanUndo());
}

TEST(EditGridUndo, TheListKeepsFiftyRecordsAndDropsTheOldestGroupWhole) {
  TEditGridModel grid;
  Fill(grid, 3);
  // A move is a group of four records: start, TMoveBlock, TSetSel, end.
  for (int i = 0; i < 12; ++i) {
    // The selection is set again each round because it follows the moved row to row 3.
    // SetSelection adds no record, so 12 moves make 12 * 4 = 48.
    grid.SetSelection(grid.WholeRowBlock(1, 1));
    grid.MoveSelectedRows(3);
  }
  EXPECT_EQ(grid.UndoList().size(), 48u);
  grid.SetSelection(grid.WholeRowBlock(1, 1));
  grid.MoveSelectedRows(2);  // records 49..52: the 50th drops the oldest group
  EXPECT_EQ(grid.UndoList().size(), 48u);
  EXPECT_NE(dynamic_cast<TUndoStartMark*>(grid.UndoList().front().get()), nullptr);

  // Single text records go one at a time.
  TEditGridModel texts;
  for (int i = 0; i < 60; ++i) {
    // Alternating between columns 1 and 2 keeps a key from joining the record before it. The list
    // grows to 49 records, and from then on each push costs the oldest one.
    texts.SetCurrent(1 + i % 2, 1);
    Type(texts, "x");
  }
  EXPECT_EQ(texts.UndoList().size(), 49u);
}

TEST(EditGridUndo, AnEndMarkWithoutItsStartIsDroppedAlone) {
  TEditGridModel grid;
  // The end mark and 48 selections make 49 records. The next push removes the end mark only; were
  // it treated as a whole group, records that stand on their own would go with it.
  grid.PushUndo(grid.UndoList(), std::make_unique<TUndoEndMark>());
  for (int i = 0; i < 48; ++i) grid.PushUndo(grid.UndoList(), std::make_unique<TSetSel>(TGridRect{1, 1, 1, 1}));
  grid.PushUndo(grid.UndoList(), std::make_unique<TSetSel>(TGridRect{1, 1, 1, 1}));
  EXPECT_EQ(grid.UndoList().size(), 49u);
}

TEST(EditGridRows, PastingSevenTextsIntoFourColumnsInsertsThreeRows) {
  TEditGridModel grid;
  Fill(grid, 2);
  // Column 0 takes no text, so a row holds three: seven texts need three rows, and the count goes
  // from 3 to 6. The last new row gets "7" and two blanks.
  grid.PasteCells({"1", "2", "3", "4", "5", "6", "7"}, 2);
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(Column1(grid), (Column{"a1", "1", "4", "7", "b1"}));
  EXPECT_EQ(grid.Cell(2, 4), "");
  EXPECT_EQ(grid.Selection(), grid.WholeRowBlock(2, 3));
  grid.Undo();
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(Column1(grid), (Column{"a1", "b1"}));
}

TEST(EditGridRows, InsertRowsAddsBlankRowsAndMovesTheRestDown) {
  TEditGridModel grid;
  Fill(grid, 3);
  EXPECT_TRUE(grid.InsertRows(1, 2));
  EXPECT_EQ(Column1(grid), (Column{"", "", "a1", "b1", "c1"}));
  grid.Undo();
  EXPECT_EQ(Column1(grid), (Column{"a1", "b1", "c1"}));
}

// A grid without leading fixed columns (a menu's dishes): its whole rows begin at column 0.
TEST(EditGridRows, AGridWithoutALineNumberColumnMovesColumnZeroWithItsRows) {
  TEditGridModel grid;
  grid.SetFixedCols(0);
  grid.SetFixedRows(0);
  grid.SetColCount(2);
  grid.SetRowCount(3);
  for (int row = 0; row < 3; ++row) {
    grid.SetCell(0, row, std::string(1, char('a' + row)));
    grid.SetCell(1, row, std::string(1, char('A' + row)));
  }
  const auto column = [&grid](int col) {
    Column cells;
    for (int row = 0; row < grid.RowCount(); ++row) cells.push_back(grid.Cell(col, row));
    return cells;
  };
  // The selection covers column 0 alone, yet the deletion takes the entire row, so column 1 loses
  // "B" as well.
  grid.SetSelection({0, 1, 0, 1});
  grid.DeleteSelectedRows();
  EXPECT_EQ(column(0), (Column{"a", "c"}));
  EXPECT_EQ(column(1), (Column{"A", "C"}));
  grid.Undo();
  EXPECT_EQ(column(0), (Column{"a", "b", "c"}));
  EXPECT_TRUE(grid.InsertRows(1, 1));
  EXPECT_EQ(column(0), (Column{"a", "", "b", "c"}));
  EXPECT_TRUE(grid.PasteCells({"x", "X"}, 0));
  EXPECT_EQ(column(0), (Column{"x", "a", "", "b", "c"}));
  EXPECT_EQ(column(1), (Column{"X", "A", "", "B", "C"}));
  grid.SelectAll();
  EXPECT_EQ(grid.Selection().Left, 0);
}

TEST(EditGridRows, AFixedRowCountNeverPushesFilledRowsOut) {
  platform::testing::RecordingMessageSink messages;
  TEditGridModel grid;
  Fill(grid, 3);
  grid.SetRowCountFixed(true);
  const Rows before = DataOf(grid);

  EXPECT_FALSE(grid.InsertRows(1, 1));  // the last row holds c1
  EXPECT_EQ(DataOf(grid), before);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, kNoRoomForRows);
  // A refused insert leaves no record, or the next Undo would be spent on a step that changed
  // nothing.
  EXPECT_FALSE(grid.CanUndo());

  // Row 4 is new and blank. Inserting at row 2 moves b1 and c1 down and uses up that blank row, so
  // the count remains 5.
  grid.SetRowCount(5);
  grid.SetRowCountFixed(true);
  EXPECT_TRUE(grid.InsertRows(2, 1));  // the blank last row makes room
  EXPECT_EQ(Column1(grid), (Column{"a1", "", "b1", "c1"}));
  EXPECT_EQ(grid.RowCount(), 5);
  // Two rows at the last row would write past the end.
  EXPECT_FALSE(grid.PasteCells({"1", "2", "3", "4"}, 4));
  EXPECT_EQ(Column1(grid), (Column{"a1", "", "b1", "c1"}));
}

TEST(EditGridRows, MovingRowsUpAndDownIsUndone) {
  TEditGridModel grid;
  Fill(grid, 5);
  std::vector<std::pair<int, int>> moved;
  // One call reports the whole block, by the old and new position of its first row: rows 4 and 5
  // moving to 1 and 2 give {4, 1}.
  grid.OnRowMoved = [&](int from, int to) { moved.push_back({from, to}); };
  grid.SetSelection(grid.WholeRowBlock(4, 2));
  grid.MoveSelectedRows(1);
  EXPECT_EQ(Column1(grid), (Column{"d1", "e1", "a1", "b1", "c1"}));
  EXPECT_EQ(grid.Selection(), grid.WholeRowBlock(1, 2));
  EXPECT_EQ(moved, (std::vector<std::pair<int, int>>{{4, 1}}));
  // The argument is the row where the block's first row ends up. d1 and e1 go from rows 1 and 2 to
  // 3 and 4, and a1 and b1 close up above them. The selection followed the first move, so it need
  // not be set again.
  grid.MoveSelectedRows(3);
  EXPECT_EQ(Column1(grid), (Column{"a1", "b1", "d1", "e1", "c1"}));
  grid.Undo();
  grid.Undo();
  EXPECT_EQ(Column1(grid), (Column{"a1", "b1", "c1", "d1", "e1"}));
  EXPECT_EQ(grid.Selection(), grid.WholeRowBlock(4, 2));
}

TEST(EditGridRows, ObjectsMoveWithTheirCellsAndComeBackOnUndo) {
  TEditGridModel grid;
  Fill(grid, 3);
  int food = 0;
  grid.SetObject(3, 1, &food);
  grid.SetSelection(grid.WholeRowBlock(1, 1));
  grid.MoveSelectedRows(3);
  EXPECT_EQ(grid.Object(3, 3), &food);
  grid.SetSelection(grid.WholeRowBlock(3, 1));
  grid.DeleteSelectedRows();
  // Row 3 was the last row, so after the deletion it lies outside the grid, and Object answers
  // null there.
  EXPECT_EQ(grid.Object(3, 3), nullptr);
  grid.Undo();
  EXPECT_EQ(grid.Object(3, 3), &food);
}

TEST(EditGridRows, ClearRowsAndSelectAllAreSingleRecords) {
  TEditGridModel grid;
  Fill(grid, 3);
  // ClearRows blanks the row but keeps it in place, so c1 does not move up. SelectAll makes the
  // second record, so the first Undo below takes back the selection and the second one the cleared
  // text.
  grid.ClearRows(2, 1);
  EXPECT_EQ(Column1(grid), (Column{"a1", "", "c1"}));
  grid.SelectAll();
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 3, 3}));
  EXPECT_EQ(grid.UndoList().size(), 2u);
  grid.Undo();
  grid.Undo();
  EXPECT_EQ(Column1(grid), (Column{"a1", "b1", "c1"}));
}

TEST(EditGridClipboard, CopyWritesTheHeaderThenTabbedRowsEndedByCr) {
  TEditGridModel grid;
  grid.SetColCount(4);
  grid.SetRowCount(3);
  const char* texts = "abcdef";
  for (int i = 0; i < 6; ++i) grid.SetCell(1 + i % 3, 1 + i / 3, std::string(1, texts[i]));
  grid.SetSelection({1, 1, 3, 2});
  EXPECT_EQ(grid.CopyText(), "TEditGrid100\ra\tb\tc\rd\te\tf\r");
}

TEST(EditGridClipboard, ALongCopyIsCutAfterTheLastWholeCell) {
  TEditGridModel grid;
  grid.SetColCount(2);
  grid.SetRowCount(201);
  // In full the copy would be 13 + 200 * 201 = 40213 characters, with 13 for the header and its
  // CR.
  for (int row = 1; row <= 200; ++row) grid.SetCell(1, row, std::string(200, 'x'));
  grid.SetSelection({1, 1, 1, 200});
  const std::string text = grid.CopyText();
  EXPECT_LT(text.size(), kGridTextSize);
  EXPECT_EQ((text.size() - 13) % 201, 0u);  // whole cells of 200 characters and a CR each
}

// The text is a std::string because one case holds a zero byte, at which a C string would end.
struct PasteCase {
  const char* name;
  std::string text;
  Column firstColumn;  // of the rows after pasting at row 1 into a grid holding a1 b1
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

class EditGridPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(EditGridPaste, ReadsTheCellsAfterTheGridsOwnHeader) {
  TEditGridModel grid;
  Fill(grid, 2);
  // Pasted rows go in at the current row, so a1 and b1 move down below them.
  grid.SetCurrent(1, 1);
  grid.PasteText(GetParam().text);
  EXPECT_EQ(Column1(grid), GetParam().firstColumn);
}

// A lone "u" still gets a row of its own, and the end of the text closes its cell as a CR would.
// The explicit length 26 is 13 for the header, 6 for the first row, 1 for the zero byte and 6 for
// the row after it; without it the string would stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditGridPaste,
    ::testing::Values(
        PasteCase{"TwoCopiedRowsInsertTwo", "TEditGrid100\rx\ty\tz\ru\tv\tw\r", {"x", "u", "a1", "b1"}},
        PasteCase{"ReadsOnFromWhereTheHeaderIs", "junk before TEditGrid100\rx\ty\tz\r", {"x", "a1", "b1"}},
        PasteCase{"LastCellWithoutCr", "TEditGrid100\rx\ty\tz\ru", {"x", "u", "a1", "b1"}},
        PasteCase{"AnotherGridsHeaderIsRefused", "Kettle Bard v3.00 Recipe Lines\rx\ty\tz\r", {"a1", "b1"}},
        PasteCase{"HeaderWithoutCellsPastesNothing", "TEditGrid100\r", {"a1", "b1"}},
        PasteCase{"HeaderBeyondTheReadLimitIsNotFound", std::string(40000, ' ') + "TEditGrid100\rx\r", {"a1", "b1"}},
        PasteCase{"AZeroByteEndsTheText", std::string("TEditGrid100\rx\ty\tz\r\0q\tq\tq\r", 26), {"x", "a1", "b1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditGridClipboard, RowsCopiedFromOneGridPasteIntoAnotherOfTheSameKindOnly) {
  TEditGridModel source;
  Fill(source, 2);
  source.SetClipboardHeader("Kettle Bard v3.00 Recipe Lines\r");
  source.SetSelection(source.WholeRowBlock(1, 2));
  const std::string text = source.CopyText();

  TEditGridModel recipe;
  recipe.SetClipboardHeader("Kettle Bard v3.00 Recipe Lines\r");
  TEditGridModel shopping;
  shopping.SetClipboardHeader("Kettle Bard v3.00 Shopping List Lines\r");
  EXPECT_TRUE(recipe.CanPasteText(text));
  EXPECT_FALSE(shopping.CanPasteText(text));
  EXPECT_FALSE(shopping.PasteText(text));

  recipe.SetColCount(4);
  recipe.SetRowCount(2);
  recipe.SetCurrent(1, 1);
  EXPECT_TRUE(recipe.PasteText(text));
  // The first row here is the fixed one, and the last is the grid's own blank row, pushed down by
  // the two pasted rows.
  EXPECT_EQ(DataOf(recipe), (Rows{{"", "", ""}, {"a1", "a2", "a3"}, {"b1", "b2", "b3"}, {"", "", ""}}));
}

TEST(EditGridClipboard, LongAndOddClipboardTextIsReadSafely) {
  // A cell longer than kGridCellLength is cut, but reading goes on after its tab. The two CRs at
  // the end of this line each close an empty cell. The run of y's is dropped because the limit
  // cuts it, unlike an unterminated cell at the true end of a text.
  std::string text = "TEditGrid100\r" + std::string(1000, 'x') + "\t\xff\x01\t\r\r";
  text += std::string(50000, 'y');
  const auto cells = GridTextCells(text, "TEditGrid100\r");
  ASSERT_TRUE(cells.has_value());
  ASSERT_EQ(cells->size(), 4u);  // the run cut off by the read limit is no cell
  EXPECT_EQ((*cells)[0], std::string(kGridCellLength, 'x'));
  EXPECT_EQ((*cells)[1], "\xff\x01");
  EXPECT_EQ((*cells)[2], "");
  EXPECT_EQ((*cells)[3], "");
}

}  // namespace
}  // namespace kb::controls
