#pragma once
// TEditGrid: the table editor of recipe lines, menus, day plans and shopping lists. It is the
// string grid of strgrid.h over the editing grid's model of egridundo.h (row operations, undo and
// redo, rows as clipboard text), and adds:
//   - a line-number column (column 0) and fixed-looking, unselectable columns at the right end;
//   - one drop-down THListBox per column that follows the cell editor and completes what is
//     typed (TFFInplaceEdit, the cell editor);
//   - row selection by the line numbers, row moving by dragging them, and drags of the rows to
//     other windows (egriddrag.h: the data such a drag carries and the decisions on drops);
//   - rows on the clipboard as plain text with the grid's own header line.
// EditOptions and EditOptions2 switch the editing behaviours on; the default is the first eleven
// of TEditOption.
#include <QMimeData>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/egridundo.h"
#include "controls/hlistbox.h"
#include "controls/strgrid.h"

namespace kb::controls {

enum TEditOption : unsigned {
  go3End = 1u << 0,
  go3Home = 1u << 1,
  goAddLines = 1u << 2,
  goAutoShowListBoxes = 1u << 3,
  goAutoHideListBoxes = 1u << 4,
  goDragRows = 1u << 5,
  goMoveListBoxes = 1u << 6,
  goMoveWhileEditing = 1u << 7,
  goReturn = 1u << 8,
  goSizeListBoxes = 1u << 9,
  goShiftClickRange = 1u << 10,
  goArrowsKillSel = 1u << 11,
  goArrowsCycleSel = 1u << 12,
  goSingleClickEntry = 1u << 13,
  goDeleteRows = 1u << 14,
  goTabsAddRows = 1u << 15,
};
using TEditOptions = unsigned;
inline constexpr TEditOptions kDefaultEditOptions = 2047;

enum TEditOption2 : unsigned { goBackspaceWraps = 1u << 0, goShowDragLine = 1u << 1, goDragIntoDisplaysLine = 1u << 2 };
using TEditOptions2 = unsigned;

class TCustomEditGrid;

// The rows a drag carries: the dragging grid and its dragged block. Grid is null when the drag
// holds no rows of a grid of this program, or that grid has gone.
struct TDraggedRows {
  TCustomEditGrid* Grid = nullptr;
  TGridRect Block;
};

// The cell editor: completion from the column's list box, the editing keys of EditOptions, and
// an undo record for each run of typing in a cell.
class TFFInplaceEdit : public TInplaceEdit {
  Q_OBJECT

 public:
  explicit TFFInplaceEdit(TCustomEditGrid& grid);
  ~TFFInplaceEdit() override;

  THListBox* ListBox() const { return FListBox; }
  // While bound, the list takes Tab (restored at unbinding) and its changes reach the cell.
  void SetListBox(THListBox* listBox);
  // How much of a list item completes the text: all of it (0) or the part before its n-th TAB.
  int TabbedItem() const { return FTabbedItem; }
  void SetTabbedItem(int tabbedItem) { FTabbedItem = tabbedItem; }
  bool ReturnKey() const { return FReturnKey; }
  void SetReturnKey(bool returnKey) { FReturnKey = returnKey; }
  std::string GetListItemText(int index) const;

 protected:
  virtual void PlaceListBox(int col, int row);
  virtual void ShowListBox(int col, int row);
  // After typing: the typed text completed from the list box, or by OnEditSearch.
  virtual void CompleteText(int col, int row);
  // A message, key or press the bound list handled.
  virtual void ListBoxMessage(unsigned message);

  void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
  void KeyUp(int& key, Qt::KeyboardModifiers shift) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The key as the plain cell editor handles it.
  void NormalKey(int& key, Qt::KeyboardModifiers shift);
  void Consume(int& key);
  void EditChange();
  // The grid moves to a cell and goes on editing there.
  void MoveTo(int col, int row);
  // Enter or Tab at the end of a row: on to the first column of the next row, adding it when
  // the current row is the last.
  void NewLineStep();
  void TabKey(int& key, Qt::KeyboardModifiers shift);
  void ListKey(int& key, Qt::KeyboardModifiers shift);
  void DeleteEmptyRow();
  void TextChanged();

  TCustomEditGrid& FEditGrid;
  QPointer<THListBox> FListBox;
  QMetaObject::Connection FListMessages;
  bool FKeySuppressed = false;
  bool FTextTyped = false;
  std::string FSavedText;
  bool FReturnKey = false;
  int FTabbedItem = 0;
  bool FCompleting = false;
  bool FSavedWantTab = false;
};

class TCustomEditGrid : public TCustomStringGrid {
  Q_OBJECT

 public:
  explicit TCustomEditGrid(QWidget* parent = nullptr);
  ~TCustomEditGrid() override;

  TEditGridModel& EditModel();
  const TEditGridModel& EditModel() const;

  // Not consulted by the grid.
  std::string Allowed;
  // A row drag was started by the last press.
  bool DragBegun() const { return FDragBegun; }
  // Maximum length of a cell's text in the editor, 0 = none (OnGetEditLimit may change it).
  int EditLimit() const { return FEditLimit; }
  void SetEditLimit(int editLimit) { FEditLimit = editLimit; }
  TEditOptions EditOptions() const { return FEditOptions; }
  void SetEditOptions(TEditOptions options);
  TEditOptions2 EditOptions2() const { return FEditOptions2; }
  void SetEditOptions2(TEditOptions2 options) { FEditOptions2 = options; }
  int EndFixedCols() const { return EditModel().EndFixedCols(); }
  void SetEndFixedCols(int count) { EditModel().SetEndFixedCols(count); }
  bool RowCountFixed() const { return EditModel().RowCountFixed(); }
  void SetRowCountFixed(bool fixed) { EditModel().SetRowCountFixed(fixed); }
  bool ShowLineNumbers() const { return FShowLineNumbers; }
  void SetShowLineNumbers(bool show);
  const std::string& ClipboardHeader() const { return EditModel().ClipboardHeader(); }
  void SetClipboardHeader(std::string header) { EditModel().SetClipboardHeader(std::move(header)); }

  // The drop-down list of a column; null beyond the list.
  THListBox* GetColumnListBox(int col) const;
  // Pads with nulls up to `col`, then inserts there: an entry at col or after moves one right.
  void SetColumnListBox(int col, THListBox* listBox);

  // --- Row operations, undo and the clipboard (the model's, with the window following)
  TGridRect WholeRowBlock(int first, int count) const { return EditModel().WholeRowBlock(first, count); }
  bool IsRowEmpty(int row) const { return EditModel().IsRowEmpty(row); }
  void BeginUndoGroup() { EditModel().BeginUndoGroup(); }
  void EndUndoGroup() { EditModel().EndUndoGroup(); }
  bool CanUndo() const { return EditModel().CanUndo(); }
  bool CanRedo() const { return EditModel().CanRedo(); }
  void Undo() { EditModel().Undo(); }
  void Redo() { EditModel().Redo(); }
  void DeleteSelectedRows() { EditModel().DeleteSelectedRows(); }
  void ClearBlock() { EditModel().ClearBlock(); }
  void ClearRows(int first, int count) { EditModel().ClearRows(first, count); }
  bool PasteCells(const std::vector<std::string>& cells, int atRow) { return EditModel().PasteCells(cells, atRow); }
  bool InsertRows(int atRow, int count) { return EditModel().InsertRows(atRow, count); }
  void MoveSelectedRows(int toRow) { EditModel().MoveSelectedRows(toRow); }
  void SelectAll() { EditModel().SelectAll(); }
  // The selection as clipboard text.
  virtual void Copy();
  // Copy, then the selected rows go; one undo group.
  virtual void Cut();
  // The clipboard holds text with this grid's header.
  virtual bool CanPaste() const;
  virtual void Paste();

  // Row drags. A press on the selected rows' numbers with goDragRows starts a drag of them once
  // the pointer moves; over the grid itself the grid follows it, and when the pointer leaves the
  // grid the rows go on as a drag between windows (RowsMimeData). Drags over the grid reach
  // OnDragOver / OnDragDrop after the grid's own handling, or OnEditDragOver / OnEditDragDrop
  // over the showing cell editor when those are set.
  //
  // The rows of the drag in `data` (any drag: null when it carries no grid's rows).
  static TDraggedRows DraggedRows(const QMimeData* data);
  // The data of a drag of the selection: this grid and its block, and the rows as clipboard text.
  // The caller owns it.
  QMimeData* RowsMimeData() const;
  // Drags the selection out of the grid (forms may drag the grid this way); returns when the drag
  // is over, after OnEndDrag.
  void DragRowsOut();
  // What a drop of another grid's rows inserts: the texts of `block` of `source` go into new rows
  // at atRow, each in its own column (objects stay with the source). One undo group; false when
  // refused (see PasteCells).
  bool DropRowsFrom(const TCustomEditGrid& source, const TGridRect& block, int atRow);

  // The outline of the dragged rows and the drop line (drawn inverted: a second call takes them
  // away).
  virtual void InvertDragLine(int row);
  virtual void InvertDragOutline();
  bool DragLineShown() const { return FDragLineShown; }
  int DragLineRow() const { return FDragLineRow; }
  bool DragOutlineShown() const { return FDragOutlineShown; }

  std::function<void(TCustomEditGrid& sender, int col, int row)> OnCellExit;
  std::function<void(TCustomEditGrid& sender, void* object)> OnDeleteObject;
  std::function<void(TCustomEditGrid& sender)> OnEditChange;
  std::function<void(TCustomEditGrid& sender)> OnEditEnter;
  std::function<void(TCustomEditGrid& sender)> OnEditExit;
  // May extend the typed text (at most 255 characters).
  std::function<void(TCustomEditGrid& sender, std::string& text)> OnEditSearch;
  std::function<void(TCustomEditGrid& sender, int col, int row, int& editLimit)> OnGetEditLimit;
  std::function<void(TCustomEditGrid& sender, int fromRow, int toRow)> OnRowMoved;
  // The user's drag events, called after the grid's own handling. `source` is the grid whose rows
  // are dragged (this grid for its own), else the drag's source in this program, else null.
  // `accept` comes in as the grid's answer: for its own rows whether the target is a data row,
  // for anything else true (with OnDragOver unset the grid takes no other drags).
  std::function<void(TCustomEditGrid& sender, QObject* source, int x, int y, TDragState state, bool& accept)>
      OnDragOver;
  std::function<void(TCustomEditGrid& sender, QObject* source, int x, int y)> OnDragDrop;
  // `target` is what took the drop (this grid, its editor, a widget of this program), null when
  // nothing in this program did.
  std::function<void(TCustomEditGrid& sender, QObject* target, int x, int y)> OnEndDrag;
  // Drags over the showing cell editor, x and y in the editor; while OnEditDragOver is not set the
  // grid takes them as over the cell beneath.
  std::function<void(TCustomEditGrid& sender, QObject* source, int x, int y, TDragState state, bool& accept)>
      OnEditDragOver;
  std::function<void(TCustomEditGrid& sender, QObject* source, int x, int y)> OnEditDragDrop;

  void KeyDown(int& key, Qt::KeyboardModifiers shift) override;

 protected:
  friend class TFFInplaceEdit;
  class GridModel;

  // Replays an undo record of a kind of the descendant's own and supplies its inverse.
  virtual bool UndoHook(const TUndoObject& record, std::unique_ptr<TUndoObject>& inverse);
  virtual void BindCellListBox(int col, int row);
  virtual void BeginRowDrag(QPoint point);
  // The grid's handling of a drag over its cells: its own rows are taken on any data row, other
  // drags only when OnDragOver takes them; the drop line and the outline follow. `source` is this
  // grid for its own rows.
  virtual void DoInternalDragOver(QObject* source, QPoint point, TDragState state, bool& accept);
  // Own rows move before the target row; then OnDragDrop.
  virtual void DoInternalDragDrop(QObject* source, QPoint point);
  virtual void DoInternalEndDrag(QObject* target, QPoint point);
  // Runs the drag between windows of `data` (taking it); returns what took the drop, or null.
  virtual QObject* ExecDrag(QMimeData* data);
  // Shift+press in column 0: the rows from the anchor row to the pressed one.
  virtual void ShiftClickRange(int row);
  // A press on the current cell: the editor shows with its caret under the pointer.
  virtual void SingleClickEntry(QPoint point);

  void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) override;
  bool SelectCell(int col, int row) override;
  int GetEditLimit() override;
  TInplaceEdit* CreateEditor() override;
  void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) override;
  void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint point) override;
  void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) override;
  void DoEnter() override;
  void ClientResized() override;
  // The editor keeps the list of its column when the model moves the current cell.
  void ModelChanged(TGridChange change) override;
  void PaintOverlay(QPainter& canvas) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The part of the grid a drag is over: none, the cells, or the editor (while OnEditDragOver).
  enum class TDragPart { None, Grid, Editor };
  TDragPart DragPartAt(QPoint point) const;
  // Sends the drag to the part under the point (leaving the part it was over); true when taken.
  bool RouteDragOver(QObject* source, QPoint point, TDragState state);
  // The drop on the part the drag is over; returns what took it.
  QObject* RouteDragDrop(QObject* source, QPoint point);
  void EditDragOver(QObject* source, QPoint point, TDragState state, bool& accept);
  // Brings the drop line to `lineRow` (-1: away) and shows or hides the outline.
  void ShowDragMarks(int lineRow, bool outline);
  void EndRowDrag(QObject* target, QPoint point);
  // The grid's own rows, or the grid whose rows a drag carries, or the drag's source.
  QObject* DragSourceOf(const QDropEvent* event) const;
  void AnswerDrag(QDragMoveEvent* event, bool accept);
  TFFInplaceEdit* Editor() const;
  void FireEditChange();
  void SelectWholeRows(int row, Qt::KeyboardModifiers shift);
  void FocusMoved(QWidget* from, QWidget* to);
  bool OwnsFocusWidget(const QWidget* widget) const;
  QRect DragOutlineRect() const;

  bool FDragLineShown = false;
  bool FDragBegun = false;
  int FDragLineRow = -1;
  int FEditLimit = 0;
  TEditOptions FEditOptions = 0;
  TEditOptions2 FEditOptions2 = 0;
  std::vector<QPointer<THListBox>> FColumnListBoxes;
  QPoint FDragPoint;
  QPoint FDragStart;
  bool FDragging = false;
  bool FDragAccepted = false;
  bool FDragOutlineShown = false;
  TDragPart FDragPart = TDragPart::None;
  bool FDropAccepted = false;  // the last answer to a drag between windows
  QPointer<QObject> FDropSource;
  quint64 FDragSerial = 0;
  int FPressRow = -1;  // a press in column 0, for the whole-row step at the release
  Qt::KeyboardModifiers FPressShift;
  int FRowAnchor = -1;
  int FLastRow = -1;
  int FLastCol = -1;
  bool FShowLineNumbers = true;
  QMetaObject::Connection FFocusChanges;
};

class TEditGrid : public TCustomEditGrid {
  Q_OBJECT

 public:
  using TCustomEditGrid::TCustomEditGrid;
};

}  // namespace kb::controls
