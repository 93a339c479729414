/*
 * Holds the cells in one vector, row by row, beside the current cell and the anchor. A setter that
 * would alter nothing returns silently; otherwise it stores the complete new state and then calls
 * Changed, so an OnChange handler reads consistent values. Changes of shape clamp the current cell
 * and the anchor again, and later selection moves all end in SetCurrentAndAnchor.
 */
#include "controls/strgridmodel.h"

#include <algorithm>

namespace kb::controls {
namespace {
// Cell returns a reference, so its answer for a place outside the grid must outlive the call.
const std::string kNoText;
}

TGridModel::TGridModel(int colCount, int rowCount, int fixedCols, int fixedRows) {
  // Resize comes first because the clamps below need the final counts, each at least 1.
  Resize(std::max(1, colCount), std::max(1, rowCount));
  FFixedCols = std::clamp(fixedCols, 0, FColCount - 1);
  FFixedRows = std::clamp(fixedRows, 0, FRowCount - 1);
  FCurrent = FAnchor = {FFixedCols, FFixedRows};
}

// A cell's index depends on the column count: going from 5 columns to 3 moves cell (1, 2) from
// index 11 to 7. Cells outside the new shape are dropped; their objects are not freed.
void TGridModel::Resize(int colCount, int rowCount) {
  std::vector<TGridCell> cells(static_cast<size_t>(colCount) * rowCount);
  for (int row = 0; row < std::min(rowCount, FRowCount); ++row)
    for (int col = 0; col < std::min(colCount, FColCount); ++col)
      cells[static_cast<size_t>(row) * colCount + col] = std::move(CellRef(col, row));
  // The counts change only after the copy, since CellRef indexes the old cells by the old
  // FColCount.
  FCells = std::move(cells);
  FColCount = colCount;
  FRowCount = rowCount;
}

void TGridModel::SetColCount(int count) {
  count = std::max(1, count);
  if (count == FColCount) return;
  Resize(count, FRowCount);
  // Must precede Clamped, which needs a free column: 3 fixed columns cut to a count of 2 become 1.
  if (FFixedCols >= count) FFixedCols = count - 1;
  FCurrent = Clamped(FCurrent);
  FAnchor = Clamped(FAnchor);
  // Only Size is reported, even when the clamping moved the current cell.
  Changed(TGridChange::Size);
}

void TGridModel::SetRowCount(int count) {
  count = std::max(1, count);
  if (count == FRowCount) return;
  Resize(FColCount, count);
  if (FFixedRows >= count) FFixedRows = count - 1;
  FCurrent = Clamped(FCurrent);
  FAnchor = Clamped(FAnchor);
  Changed(TGridChange::Size);
}

void TGridModel::SetFixedCols(int count) {
  count = std::clamp(count, 0, FColCount - 1);
  if (count == FFixedCols) return;
  FFixedCols = count;
  FCurrent = Clamped(FCurrent);
  FAnchor = Clamped(FAnchor);
  Changed(TGridChange::Size);
}

void TGridModel::SetFixedRows(int count) {
  count = std::clamp(count, 0, FRowCount - 1);
  if (count == FFixedRows) return;
  FFixedRows = count;
  FCurrent = Clamped(FCurrent);
  FAnchor = Clamped(FAnchor);
  Changed(TGridChange::Size);
}

const std::string& TGridModel::Cell(int col, int row) const {
  return IsCell(col, row) ? FCells[static_cast<size_t>(row) * FColCount + col].Text : kNoText;
}

void TGridModel::SetCell(int col, int row, std::string_view text) {
  if (!IsCell(col, row) || CellRef(col, row).Text == text) return;
  CellRef(col, row).Text = text;
  Changed(TGridChange::Cells);
}

void* TGridModel::Object(int col, int row) const {
  return IsCell(col, row) ? FCells[static_cast<size_t>(row) * FColCount + col].Object : nullptr;
}

void TGridModel::SetObject(int col, int row, void* object) {
  if (!IsCell(col, row) || CellRef(col, row).Object == object) return;
  CellRef(col, row).Object = object;
  Changed(TGridChange::Cells);
}

TGridCell TGridModel::At(int col, int row) const {
  return IsCell(col, row) ? FCells[static_cast<size_t>(row) * FColCount + col] : TGridCell{};
}

void TGridModel::SetAt(int col, int row, TGridCell cell) {
  if (!IsCell(col, row) || CellRef(col, row) == cell) return;
  CellRef(col, row) = std::move(cell);
  Changed(TGridChange::Cells);
}

TGridRect TGridModel::Selection() const {
  return {std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y), std::max(FCurrent.X, FAnchor.X),
          std::max(FCurrent.Y, FAnchor.Y)};
}

TGridCoord TGridModel::Clamped(TGridCoord coord) const {
  return {std::clamp(coord.X, FFixedCols, FColCount - 1), std::clamp(coord.Y, FFixedRows, FRowCount - 1)};
}

void TGridModel::SetCurrent(int col, int row, bool moveAnchor) {
  SetCurrentAndAnchor({col, row}, moveAnchor ? TGridCoord{col, row} : FAnchor);
}

// Clamping before the comparison keeps a move beyond the edge silent when the current cell is
// already there.
void TGridModel::SetCurrentAndAnchor(TGridCoord current, TGridCoord anchor) {
  current = Clamped(current);
  anchor = Clamped(anchor);
  if (current == FCurrent && anchor == FAnchor) return;
  FCurrent = current;
  FAnchor = anchor;
  Changed(TGridChange::Selection);
}

// The corners may come in any order: {3, 4, 1, 2} gives current (1, 2) and anchor (3, 4).
void TGridModel::SetSelection(const TGridRect& rect) {
  SetCurrentAndAnchor({std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom)},
                      {std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)});
}

void TGridModel::Changed(TGridChange change) {
  if (OnChange) OnChange(change);
}

}  // namespace kb::controls
