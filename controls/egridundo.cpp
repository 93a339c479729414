/*
 * Changes whole rows of the grid model, pastes and copies them as text, and records each change so
 * that it can be undone and redone. An operation drops the redo list, then pushes its records
 * between a start and an end mark, which makes them one step. MoveUndoGroup takes such a step from
 * the back of one list and pushes the inverse records on the other. The block helpers take the
 * list to record in as a parameter, so the same code serves both edits and replays. While a replay
 * runs, FUndoing silences EditChanged.
 */
#include "controls/egridundo.h"

#include <algorithm>

#include "base/messages.h"
#include "controls/egridclip.h"

namespace kb::controls {
namespace {

// Null unless the record is a T or derived from it, so a test for a base class takes all records
// derived from it.
template <class T>
const T* As(const TUndoObject& record) {
  return dynamic_cast<const T*>(&record);
}

// Runs a replay with the flag set, whatever leaves it.
class UndoingScope {
 public:
  explicit UndoingScope(bool& flag) : flag_(flag) { flag_ = true; }
  // Sets false rather than the earlier value, so two scopes on one flag must not nest.
  ~UndoingScope() { flag_ = false; }
  UndoingScope(const UndoingScope&) = delete;
  UndoingScope& operator=(const UndoingScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void TEditGridModel::SetEndFixedCols(int count) {
  // The count must leave at least one column over; other values are ignored.
  if (count < 0 || count >= ColCount()) return;
  FEndFixedCols = count;
  Changed(TGridChange::Size);
}

// Rows first to first + count - 1 (4 and 3 give 4 to 6), from the row block's left column to the
// last one. A count of 0 gives a block with Bottom above Top, which the loops over blocks pass
// over.
TGridRect TEditGridModel::WholeRowBlock(int first, int count) const {
  return {RowBlockLeft(), first, ColCount() - 1, first + count - 1};
}

bool TEditGridModel::IsRowEmpty(int row) const {
  for (int col = 0; col < ColCount(); ++col)
    if (!Cell(col, row).empty()) return false;
  return true;
}

// Unlike IsRowEmpty this looks only at the row block's columns, but an object counts as content
// too.
bool TEditGridModel::RowIsBlank(int row) const {
  const TGridRect block = WholeRowBlock(row, 1);
  for (int col = block.Left; col <= block.Right; ++col)
    if (!Cell(col, row).empty() || Object(col, row) != nullptr) return false;
  return true;
}

bool TEditGridModel::BlockInside(const TGridRect& rect) const {
  return rect.Left >= 0 && rect.Top >= 0 && rect.Left <= rect.Right && rect.Top <= rect.Bottom &&
         rect.Right < ColCount() && rect.Bottom < RowCount();
}

// --- Undo lists

void TEditGridModel::BeginUndoGroup() { PushUndo(FUndoList, std::make_unique<TUndoStartMark>()); }

void TEditGridModel::EndUndoGroup() { PushUndo(FUndoList, std::make_unique<TUndoEndMark>()); }

void TEditGridModel::PushUndo(TUndoList& list, std::unique_ptr<TUndoObject> record) {
  list.push_back(std::move(record));
  // The list grows by one record at a time and is cut whenever it reaches kUndoDepth, so it cannot
  // pass that size.
  if (list.size() != kUndoDepth) return;
  // Cuts one whole step from the front: a lone record, or a group with those nested in it. For
  // start, text, start, end, end the depth runs 1, 1, 2, 1, 0 and all five go.
  int depth = 0;
  do {
    const TUndoObject& oldest = *list.front();
    if (As<TUndoStartMark>(oldest)) ++depth;
    // An end mark whose start was cut off earlier goes alone.
    if (As<TUndoEndMark>(oldest) && depth > 0) --depth;
    list.pop_front();
  } while (depth != 0 && !list.empty());
}

void TEditGridModel::ClearUndoList(TUndoList& list) { list.clear(); }

void TEditGridModel::MoveUndoGroup(TUndoList& from, TUndoList& to) {
  UndoingScope undoing(FUndoing);
  ForgetLastKey();
  // Undoing meets the end mark first and counts -1 up to 0, redoing meets the start mark first and
  // counts 1 down to 0. Either way 0 ends the step, and a record outside a group is a step by
  // itself.
  int depth = 0;
  while (!from.empty()) {
    const std::unique_ptr<TUndoObject> record = std::move(from.back());
    from.pop_back();
    std::unique_ptr<TUndoObject> inverse;
    if (As<TUndoStartMark>(*record)) {
      ++depth;
      // Marks keep their kind. The other list receives the group in reverse, so its start mark
      // lies at the back, where the opposite replay begins.
      inverse = std::make_unique<TUndoStartMark>();
    } else if (As<TUndoEndMark>(*record)) {
      --depth;
      inverse = std::make_unique<TUndoEndMark>();
    } else if (const auto* text = As<TNewText>(*record)) {
      // A record naming a cell the grid no longer has is dropped.
      if (IsCell(text->Col, text->Row)) {
        MoveToCell(text->Col, text->Row);
        // The inverse takes the present text, so it has to be made before SetCell overwrites it.
        inverse = std::make_unique<TNewText>(Cell(text->Col, text->Row), text->Col, text->Row);
        SetCell(text->Col, text->Row, text->Text);
      }
    } else if (const auto* count = As<TNewRowCount>(*record)) {
      inverse = std::make_unique<TNewRowCount>(RowCount());
      SetRowCount(count->RowCount);
    } else if (const auto* block = As<TBlockRecord>(*record)) {
      // WriteBlock and MoveRowsBlock push their own inverse on the target list; inverse stays null
      // here so that it is not recorded twice.
      WriteBlock(block->Rect, block->Cells, to);
    } else if (const auto* move = As<TMoveBlock>(*record)) {
      // Source and destination change places, which moves the rows back.
      MoveRowsBlock(move->Destination, move->Source, to);
    } else if (const auto* selection = As<TSetSel>(*record)) {
      inverse = std::make_unique<TSetSel>(Selection());
      SetSelection(selection->Rect);
    } else {
      UndoHook(*record, inverse);
    }
    if (inverse) PushUndo(to, std::move(inverse));
    // Called directly after each record, because EditChanged does nothing during a replay.
    if (OnEditChange) OnEditChange();
    if (depth == 0) break;
  }
}

// Takes the record types MoveUndoGroup does not know. The caller ignores the result and goes by
// the inverse: left null, as here, the record is dropped.
bool TEditGridModel::UndoHook(const TUndoObject&, std::unique_ptr<TUndoObject>&) { return false; }

void TEditGridModel::MoveToCell(int col, int row) { SetCurrent(col, row); }

void TEditGridModel::RecordEditKey(std::string_view editorText) {
  ClearUndoList(FRedoList);
  // Keys typed one after another in a cell share one record. Typing "abc" into an empty cell
  // records "" at the first key; the later keys find the text changed and add nothing. After a key
  // that left the text alone, such as an arrow, the next one starts a new record.
  const bool typingOn = !FUndoList.empty() && As<TNewText>(*FUndoList.back()) && editorText != FLastKeyText &&
                        Current() == FLastKeyCell;
  FLastKeyPushed = !typingOn;
  if (FLastKeyPushed) PushUndo(FUndoList, std::make_unique<TNewText>(std::string(editorText), Col(), Row()));
  FLastKeyText = editorText;
  FLastKeyCell = Current();
}

void TEditGridModel::TakeBackEditKey() {
  // If the last key only continued a run of typing, the newest record belongs to the earlier keys
  // and stays.
  if (FLastKeyPushed && !FUndoList.empty() && As<TNewText>(*FUndoList.back())) FUndoList.pop_back();
  FLastKeyPushed = false;
  ForgetLastKey();
}

void TEditGridModel::ForgetUndo() {
  ClearUndoList(FUndoList);
  ClearUndoList(FRedoList);
  ForgetLastKey();
}

void TEditGridModel::EditChanged() {
  if (!FUndoing && OnEditChange) OnEditChange();
}

void TEditGridModel::Refuse(std::string_view message) { ShowMessageBox(message, DialogType::Warning); }

// --- Blocks

std::vector<TGridCell> TEditGridModel::BlockCells(const TGridRect& rect) const {
  std::vector<TGridCell> cells;
  // Also keeps the size computed for reserve from being negative.
  if (rect.Left > rect.Right || rect.Top > rect.Bottom) return cells;
  cells.reserve(static_cast<size_t>(rect.ColumnCount()) * rect.RowCount());
  for (int row = rect.Top; row <= rect.Bottom; ++row)
    for (int col = rect.Left; col <= rect.Right; ++col) cells.push_back(At(col, row));
  return cells;
}

void TEditGridModel::SaveAndClearBlock(const TGridRect& rect, TUndoList& list) {
  // The contents are copied into the record before the loop clears them.
  PushUndo(list, std::make_unique<TClearBlock>(rect, BlockCells(rect)));
  for (int row = rect.Top; row <= rect.Bottom; ++row)
    for (int col = rect.Left; col <= rect.Right; ++col) SetAt(col, row, {});
}

void TEditGridModel::WriteBlock(const TGridRect& rect, const std::vector<TGridCell>& cells, TUndoList& list) {
  // Saves what the block holds now, which makes the inverse of a write another write.
  PushUndo(list, std::make_unique<TPasteBlock>(rect, BlockCells(rect)));
  const size_t width = static_cast<size_t>(rect.ColumnCount());
  for (int row = rect.Top; row <= rect.Bottom; ++row)
    for (int col = rect.Left; col <= rect.Right; ++col) {
      // Counts row by row, the order BlockCells uses: in a block 3 wide starting at column 1, row
      // 4, the cell in column 2, row 5 has index 3 * 1 + 1 = 4.
      const size_t index = width * (row - rect.Top) + (col - rect.Left);
      // Cells missing at the end are written empty, which fills up the last row of a paste.
      SetAt(col, row, index < cells.size() ? cells[index] : TGridCell{});
    }
}

void TEditGridModel::MoveRowsBlock(const TGridRect& from, const TGridRect& to, TUndoList& list) {
  // A refused move leaves no record, so a replay never meets a move that was not made.
  if (!BlockInside(from) || !BlockInside(to) || from.RowCount() != to.RowCount() || from.Left != to.Left ||
      from.Right != to.Right)
    return;
  MoveBlock(from, to);
  PushUndo(list, std::make_unique<TMoveBlock>(from, to));
}

void TEditGridModel::MoveBlock(const TGridRect& from, const TGridRect& to) {
  if (from.Top == to.Top || !BlockInside(from) || !BlockInside(to) || from.RowCount() != to.RowCount()) return;
  // The span covers both places. Rows inside it only change order, so nothing is lost even where
  // source and target overlap.
  const int first = std::min(from.Top, to.Top);
  const int last = std::max(from.Bottom, to.Bottom);
  const int height = from.RowCount();
  std::vector<TGridCell> column(static_cast<size_t>(last - first + 1));
  for (int col = from.Left; col <= from.Right; ++col) {
    for (int row = first; row <= last; ++row) column[row - first] = std::move(CellRef(col, row));
    // Rows 2 and 3 moved to 5 and 6 turn A B C D E into C D E A B; moving 5 and 6 up to 2 and 3
    // gives D E A B C. The rows between slide the other way.
    if (to.Top < from.Top)
      std::rotate(column.begin(), column.begin() + (from.Top - first), column.begin() + (from.Bottom - first + 1));
    else
      std::rotate(column.begin(), column.begin() + height, column.end());
    for (int row = first; row <= last; ++row) CellRef(col, row) = std::move(column[row - first]);
  }
  Changed(TGridChange::Cells);
  if (OnRowMoved) OnRowMoved(from.Top, to.Top);
}

// --- Row operations

void TEditGridModel::DeleteSelectedRows() {
  ClearUndoList(FRedoList);
  ForgetLastKey();
  const TGridRect selection = Selection();
  // Fixed rows in the selection are left out; if no data row remains, nothing is recorded.
  const int top = std::max(selection.Top, FirstDataRow());
  const int bottom = std::min(selection.Bottom, RowCount() - 1);
  if (bottom < top) return;
  const int count = bottom - top + 1;
  const int rowsBelow = RowCount() - 1 - bottom;
  // At least one data row stays: with first data row 1 and rows 1 to 4 of 5 selected, max(2, 1)
  // leaves 2 rows.
  const int newRowCount = FRowCountFixed ? RowCount() : std::max(FirstDataRow() + 1, RowCount() - count);
  const TGridRect newSelection = WholeRowBlock(std::min(top, newRowCount - 1), 1);

  BeginUndoGroup();
  SaveAndClearBlock(WholeRowBlock(top, count), FUndoList);
  // The cleared rows change places with those below and end up at the bottom, where lowering the
  // row count cuts them off. Deleting rows 2 and 3 of 6 moves 4 and 5 up and leaves 4 rows.
  if (rowsBelow > 0) MoveRowsBlock(WholeRowBlock(bottom + 1, rowsBelow), WholeRowBlock(top, rowsBelow), FUndoList);
  // Set before the rows go and again after. Undo runs backwards, so the old selection returns only
  // once the row count has.
  PushUndo(FUndoList, std::make_unique<TSetSel>(Selection()));
  SetSelection(newSelection);
  if (!FRowCountFixed) {
    PushUndo(FUndoList, std::make_unique<TNewRowCount>(RowCount()));
    SetRowCount(newRowCount);
  }
  PushUndo(FUndoList, std::make_unique<TSetSel>(Selection()));
  SetSelection(newSelection);
  EndUndoGroup();
  EditChanged();
}

void TEditGridModel::ClearBlock() {
  ClearUndoList(FRedoList);
  // The deletion makes its own group inside this one; the depth counts treat both as one step.
  BeginUndoGroup();
  DeleteSelectedRows();
  EndUndoGroup();
}

void TEditGridModel::ClearRows(int first, int count) {
  ClearUndoList(FRedoList);
  ForgetLastKey();
  // Only row 0 is the limit here, so fixed rows can be cleared too. A single record needs no
  // group.
  first = std::max(first, 0);
  count = std::min(count, RowCount() - first);
  if (count <= 0) return;
  SaveAndClearBlock(WholeRowBlock(first, count), FUndoList);
  EditChanged();
}

bool TEditGridModel::PasteCells(const std::vector<std::string>& cells, int atRow) {
  ClearUndoList(FRedoList);
  ForgetLastKey();
  const int width = RowBlockWidth();
  // atRow may equal the row count, which appends the rows.
  if (width <= 0 || cells.empty() || atRow < FirstDataRow() || atRow > RowCount()) return false;
  // Rounded up: 7 cells at width 3 need 3 rows.
  const size_t rowsNeeded = cells.size() / width + (cells.size() % width != 0 ? 1 : 0);
  if (FRowCountFixed) {
    // The rows pushed past the end would be lost: only blank ones may go.
    bool room = rowsNeeded <= static_cast<size_t>(RowCount() - atRow);
    for (int row = RowCount() - 1; room && row >= RowCount() - static_cast<int>(rowsNeeded); --row)
      room = RowIsBlank(row);
    if (!room) {
      Refuse(kNoRoomForRows);
      return false;
    }
  }
  const int count = static_cast<int>(rowsNeeded);

  // Opened only after the last refusal, so a refused paste leaves no half-open group.
  BeginUndoGroup();
  if (!FRowCountFixed) {
    PushUndo(FUndoList, std::make_unique<TNewRowCount>(RowCount()));
    SetRowCount(RowCount() + count);
  }
  // RowCount() already includes the new rows. Pasting 3 rows at row 2 of 6 gives 9 - 3 - 2 = 4:
  // rows 2 to 5 move to 5 to 8, and the blank ones slide into 2 to 4.
  const int rowsMoving = RowCount() - count - atRow;
  if (rowsMoving > 0)
    MoveRowsBlock(WholeRowBlock(atRow, rowsMoving), WholeRowBlock(atRow + count, rowsMoving), FUndoList);
  const TGridRect target = WholeRowBlock(atRow, count);
  std::vector<TGridCell> written;
  written.reserve(static_cast<size_t>(count) * width);
  for (const std::string& text : cells) written.push_back({text, nullptr});
  WriteBlock(target, written, FUndoList);
  PushUndo(FUndoList, std::make_unique<TSetSel>(Selection()));
  SetSelection(target);
  EndUndoGroup();
  EditChanged();
  return true;
}

bool TEditGridModel::InsertRows(int atRow, int count) {
  if (count <= 0) return false;
  // Empty texts make blank rows; a row block without columns gives an empty list, which PasteCells
  // turns down.
  return PasteCells(std::vector<std::string>(static_cast<size_t>(count) * std::max(0, RowBlockWidth())), atRow);
}

bool TEditGridModel::InsertCellRows(const std::vector<std::string>& cells, int width, int firstCol, int atRow) {
  const int rowWidth = RowBlockWidth();
  const int left = RowBlockLeft();
  if (width <= 0 || rowWidth <= 0 || cells.empty()) return false;
  const size_t across = static_cast<size_t>(width);
  const size_t rows = (cells.size() + across - 1) / across;
  std::vector<std::string> rowCells(rows * static_cast<size_t>(rowWidth));
  for (size_t i = 0; i < cells.size(); ++i) {
    // Computed in long long so that a large firstCol cannot overflow. Cells that fall outside the
    // row block are skipped.
    const long long col = static_cast<long long>(firstCol) + static_cast<long long>(i % across);
    if (col < left || col >= left + rowWidth) continue;
    // With width 2, firstCol 3, left 1 and rowWidth 4, cell 3 belongs to row 1, column 4, and goes
    // to index 1 * 4 + 3 = 7.
    rowCells[(i / across) * static_cast<size_t>(rowWidth) + static_cast<size_t>(col - left)] = cells[i];
  }
  return PasteCells(rowCells, atRow);
}

void TEditGridModel::MoveSelectedRows(int toRow) {
  ClearUndoList(FRedoList);
  ForgetLastKey();
  const TGridRect selection = Selection();
  const int top = std::max(selection.Top, FirstDataRow());
  const int count = std::min(selection.Bottom, RowCount() - 1) - top + 1;
  if (count <= 0) return;
  // toRow is the row the block will start at, not the one it was dropped on; the upper limit keeps
  // the whole block inside the grid.
  toRow = std::clamp(toRow, FirstDataRow(), RowCount() - count);
  if (toRow == top) return;
  BeginUndoGroup();
  MoveRowsBlock(WholeRowBlock(top, count), WholeRowBlock(toRow, count), FUndoList);
  PushUndo(FUndoList, std::make_unique<TSetSel>(selection));
  // The selection follows the moved rows and keeps its columns.
  SetSelection({selection.Left, toRow, selection.Right, toRow + count - 1});
  EndUndoGroup();
  EditChanged();
}

void TEditGridModel::SelectAll() {
  ClearUndoList(FRedoList);
  ForgetLastKey();
  PushUndo(FUndoList, std::make_unique<TSetSel>(Selection()));
  SetSelection(WholeRowBlock(FirstDataRow(), RowCount() - FirstDataRow()));
  EditChanged();
}

// --- Clipboard text

std::string TEditGridModel::CopyText() const { return GridTextOf(FClipboardHeader, *this, Selection()); }

// True also for a header with no cells after it, for which PasteText returns false.
bool TEditGridModel::CanPasteText(std::string_view text) const {
  return GridTextCells(text, FClipboardHeader).has_value();
}

bool TEditGridModel::PasteText(std::string_view text) {
  const std::optional<std::vector<std::string>> cells = GridTextCells(text, FClipboardHeader);
  if (!cells) return false;
  ClearUndoList(FRedoList);
  // The rows go in above the current row.
  const bool pasted = PasteCells(*cells, Row());
  EditChanged();
  return pasted;
}

}  // namespace kb::controls
