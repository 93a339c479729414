#pragma once
// The editing grid without its window: the grid state of strgridmodel.h, the row operations of
// the editing grid (delete, clear, insert, paste, move, select all) and the undo and redo of
// every change. Each change is kept as an undo record; a row operation is one group of records
// between a start and an end mark. Undo replays the newest group backwards and records the
// opposite of each record in the redo list; Redo does the reverse. Lists keep at most 50
// records; the oldest group goes as a whole. TCustomEditGrid (egrid.h) stands on this model.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/strgridmodel.h"

namespace kb::controls {

class TUndoObject {
 public:
  virtual ~TUndoObject() = default;
};

class TUndoStartMark : public TUndoObject {};
class TUndoEndMark : public TUndoObject {};

// A cell's text before typing.
class TNewText : public TUndoObject {
 public:
  TNewText(std::string text, int col, int row) : Text(std::move(text)), Col(col), Row(row) {}
  bool Restore = true;
  std::string Text;
  int Col;
  int Row;
};

// The row count before a change.
class TNewRowCount : public TUndoObject {
 public:
  explicit TNewRowCount(int rowCount) : RowCount(rowCount) {}
  int RowCount;
};

// A block's cells (text and object) row by row, left to right.
class TBlockRecord : public TUndoObject {
 public:
  TBlockRecord(const TGridRect& rect, std::vector<TGridCell> cells) : Rect(rect), Cells(std::move(cells)) {}
  TGridRect Rect;
  std::vector<TGridCell> Cells;
};
// The contents of a block before it was cleared / before it was written.
class TClearBlock : public TBlockRecord {
  using TBlockRecord::TBlockRecord;
};
class TPasteBlock : public TBlockRecord {
  using TBlockRecord::TBlockRecord;
};

// Rows moved from the source to the destination (the rows between shift to make room).
class TMoveBlock : public TUndoObject {
 public:
  TMoveBlock(const TGridRect& source, const TGridRect& destination) : Source(source), Destination(destination) {}
  TGridRect Source;
  TGridRect Destination;
};

// The selection before a change.
class TSetSel : public TUndoObject {
 public:
  explicit TSetSel(const TGridRect& rect) : Rect(rect) {}
  TGridRect Rect;
};

// Oldest record first.
using TUndoList = std::deque<std::unique_ptr<TUndoObject>>;

class TEditGridModel : public TGridModel {
 public:
  using TGridModel::TGridModel;

  // Columns at the right end that are drawn fixed and cannot be selected; a value is taken only
  // below ColCount.
  int EndFixedCols() const { return FEndFixedCols; }
  void SetEndFixedCols(int count);
  // The row count never changes by editing.
  bool RowCountFixed() const { return FRowCountFixed; }
  void SetRowCountFixed(bool fixed) { FRowCountFixed = fixed; }

  int FirstEditableCol() const { return FixedCols(); }
  int LastEditableCol() const { return ColCount() - FEndFixedCols - 1; }
  int FirstDataRow() const { return FixedRows(); }
  // Where a whole row's cells begin: after the line-number column, or at column 0 in a grid
  // without leading fixed columns (a menu's dishes); and how many cells a whole row holds.
  int RowBlockLeft() const { return FixedCols() > 0 ? 1 : 0; }
  int RowBlockWidth() const { return ColCount() - RowBlockLeft(); }
  // The whole-row cells (RowBlockLeft() .. ColCount - 1) of rows first .. first + count - 1.
  TGridRect WholeRowBlock(int first, int count) const;
  // No cell of the row holds a text.
  virtual bool IsRowEmpty(int row) const;

  // The first line of the grid's clipboard text, ended by CR.
  const std::string& ClipboardHeader() const { return FClipboardHeader; }
  void SetClipboardHeader(std::string header) { FClipboardHeader = std::move(header); }

  // --- Undo and redo
  static constexpr int kUndoDepth = 50;
  TUndoList& UndoList() { return FUndoList; }
  TUndoList& RedoList() { return FRedoList; }
  bool Undoing() const { return FUndoing; }
  bool CanUndo() const { return !FUndoList.empty(); }
  bool CanRedo() const { return !FRedoList.empty(); }
  void Undo() { MoveUndoGroup(FUndoList, FRedoList); }
  void Redo() { MoveUndoGroup(FRedoList, FUndoList); }
  virtual void BeginUndoGroup();
  virtual void EndUndoGroup();
  // Appends; a list that reaches 50 records loses its oldest group, or its oldest single record.
  virtual void PushUndo(TUndoList& list, std::unique_ptr<TUndoObject> record);
  virtual void ClearUndoList(TUndoList& list);
  // Replays the newest group of `from` (or its newest record outside a group) and records the
  // opposite of each record in `to`.
  virtual void MoveUndoGroup(TUndoList& from, TUndoList& to);

  // A key in the cell editor, before it acts: empties the redo list and records the current
  // cell's text, once for a run of typing in one cell.
  void RecordEditKey(std::string_view editorText);
  // Takes back the record that the last key pushed, if it pushed one.
  void TakeBackEditKey();
  // Rows left the grid in a way that cannot be replayed: both lists are emptied, since their
  // records name rows by position.
  void ForgetUndo();

  // --- Blocks
  // The cells of `rect` row by row; cells outside the grid are empty.
  std::vector<TGridCell> BlockCells(const TGridRect& rect) const;
  // Records the block's contents in a TClearBlock on `list`, then empties its cells.
  virtual void SaveAndClearBlock(const TGridRect& rect, TUndoList& list);
  // Moves the rows and records a TMoveBlock on `list`. Blocks of different heights or outside
  // the grid are refused.
  virtual void MoveRowsBlock(const TGridRect& from, const TGridRect& to, TUndoList& list);
  // Records the block's contents in a TPasteBlock on `list`, then writes `cells` into it.
  virtual void WriteBlock(const TGridRect& rect, const std::vector<TGridCell>& cells, TUndoList& list);
  // The rows of `from` take the place of `to` in the columns of `from`; the rows between move
  // over to fill the place `from` left, so moving back restores everything.
  virtual void MoveBlock(const TGridRect& from, const TGridRect& to);

  // --- Row operations (each empties the redo list and is one undo group)
  // The selected rows go; the rows below move up; unless the row count is fixed it drops by
  // their number, never below one data row.
  virtual void DeleteSelectedRows();
  // DeleteSelectedRows inside a group of its own.
  virtual void ClearBlock();
  virtual void ClearRows(int first, int count);
  // New rows at `atRow` take the texts left to right, row by row, in columns 1 .. ColCount - 1;
  // the rows from atRow on move down. With a fixed row count, the rows that would leave the
  // grid must be blank, else nothing happens and a message says so. False when refused.
  virtual bool PasteCells(const std::vector<std::string>& cells, int atRow);
  virtual bool InsertRows(int atRow, int count);
  // Rows dropped from another grid: `cells` holds `width` texts a row, row by row, meant for the
  // columns firstCol .. firstCol + width - 1. They go into new rows at atRow as PasteCells puts
  // them (one undo group, the same refusal); a text meant for column 0 or for a column the grid
  // lacks is left out, and the other cells of the new rows stay empty.
  virtual bool InsertCellRows(const std::vector<std::string>& cells, int width, int firstCol, int atRow);
  // The selected rows move so that they start at toRow.
  virtual void MoveSelectedRows(int toRow);
  // Columns 1 .. ColCount - 1 of all data rows.
  virtual void SelectAll();

  // --- Rows as clipboard text (egridclip.h)
  std::string CopyText() const;
  bool CanPasteText(std::string_view text) const;
  // The cells after the header go in as new rows at the current row; false when the header is
  // missing or the paste was refused.
  bool PasteText(std::string_view text);

  // The cells changed by editing; not fired by the operations an undo replays.
  std::function<void()> OnEditChange;
  // Rows of a block moved from one top row to another.
  std::function<void(int fromRow, int toRow)> OnRowMoved;

 protected:
  // The grid moves to the cell whose text a TNewText restores.
  virtual void MoveToCell(int col, int row);
  // Replays a record of a kind of the descendant's own; supplies its inverse. False here.
  virtual bool UndoHook(const TUndoObject& record, std::unique_ptr<TUndoObject>& inverse);
  // A refused operation tells the user why.
  virtual void Refuse(std::string_view message);
  // OnEditChange, unless an undo is running.
  void EditChanged();

 private:
  bool BlockInside(const TGridRect& rect) const;
  bool RowIsBlank(int row) const;
  void ForgetLastKey() { FLastKeyCell = {-1, -1}; }

  int FEndFixedCols = 0;
  bool FRowCountFixed = false;
  std::string FClipboardHeader = "TEditGrid100\r";
  TUndoList FUndoList;
  TUndoList FRedoList;
  bool FUndoing = false;
  std::string FLastKeyText;
  TGridCoord FLastKeyCell{-1, -1};
  bool FLastKeyPushed = false;
};

// Shown when a fixed-size grid has no blank rows left for an insert or a paste.
inline constexpr char kNoRoomForRows[] =
    "There is no room for the new lines: the last lines of the list are not empty.";

}  // namespace kb::controls
