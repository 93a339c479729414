#pragma once
// The state of a grid of cells without its window: the column and row counts, the fixed
// columns and rows at the top left, a text and an object per cell, the current cell and the
// selection (the rectangle from the anchor to the current cell). Every change is reported
// through OnChange, so the window on top of it follows. Texts are Windows-1252; objects are not
// owned.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::controls {

struct TGridCoord {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

// Columns Left..Right and rows Top..Bottom, both ends included.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
  int ColumnCount() const { return Right - Left + 1; }
  int RowCount() const { return Bottom - Top + 1; }
  friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

struct TGridCell {
  std::string Text;
  void* Object = nullptr;
  friend bool operator==(const TGridCell&, const TGridCell&) = default;
};

enum class TGridChange { Size, Cells, Selection };

class TGridModel {
 public:
  TGridModel(int colCount = 5, int rowCount = 5, int fixedCols = 1, int fixedRows = 1);
  virtual ~TGridModel() = default;
  TGridModel(const TGridModel&) = delete;
  TGridModel& operator=(const TGridModel&) = delete;

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  int FixedCols() const { return FFixedCols; }
  int FixedRows() const { return FFixedRows; }
  // Counts are at least 1; a count at or below its fixed count takes the fixed count down to
  // count - 1. Cells keep their place; new cells are empty. The current cell and the anchor
  // stay inside the grid.
  void SetColCount(int count);
  void SetRowCount(int count);
  // At most count - 1.
  void SetFixedCols(int count);
  void SetFixedRows(int count);

  bool IsCell(int col, int row) const { return col >= 0 && row >= 0 && col < FColCount && row < FRowCount; }
  // Outside the grid: the empty text and no object; writes there are ignored.
  const std::string& Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  void* Object(int col, int row) const;
  void SetObject(int col, int row, void* object);
  TGridCell At(int col, int row) const;
  void SetAt(int col, int row, TGridCell cell);

  int Col() const { return FCurrent.X; }
  int Row() const { return FCurrent.Y; }
  TGridCoord Current() const { return FCurrent; }
  TGridCoord Anchor() const { return FAnchor; }
  // The rectangle spanned by the anchor and the current cell.
  TGridRect Selection() const;
  // The current cell moves (kept inside the grid, off the fixed cells); the anchor follows it
  // when `moveAnchor`.
  void SetCurrent(int col, int row, bool moveAnchor = true);
  void SetCurrentAndAnchor(TGridCoord current, TGridCoord anchor);
  // The current cell becomes the rectangle's top left, the anchor its bottom right.
  void SetSelection(const TGridRect& rect);

  std::function<void(TGridChange)> OnChange;

 protected:
  void Changed(TGridChange change);
  // The cell itself; col and row must lie inside the grid.
  TGridCell& CellRef(int col, int row) { return FCells[static_cast<size_t>(row) * FColCount + col]; }

 private:
  TGridCoord Clamped(TGridCoord coord) const;
  void Resize(int colCount, int rowCount);

  int FColCount = 0;
  int FRowCount = 0;
  int FFixedCols = 0;
  int FFixedRows = 0;
  std::vector<TGridCell> FCells;  // row by row
  TGridCoord FCurrent;
  TGridCoord FAnchor;
};

}  // namespace kb::controls
