/*
 * Adds editing behaviour, row drags and clipboard use to the string grid, while the row operations
 * and undo stay in the model, which reports back through callbacks. A drag inside the grid runs
 * from MouseDown through MouseMove to MouseUp; once the pointer leaves, DragRowsOut continues it
 * as a Qt drag, and the Qt drag events bring in drags from elsewhere. Both ways go through
 * RouteDragOver and RouteDragDrop, which share FDragPart to keep enter, leave and drop in step for
 * the cells and the cell editor. The drop line and outline are only flags here, painted by
 * PaintOverlay.
 */
#include "controls/egrid.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <unordered_map>

#include "controls/egriddrag.h"
#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

// Drags begin once the pointer has moved this far from the press.
constexpr int kDragThreshold = 5;

// The live grids by their serial numbers, so that a drag's data finds its grid. Serial numbers
// are never used again, so data of a grid that has gone finds nothing.
std::unordered_map<quint64, TCustomEditGrid*>& DragGrids() {
  static std::unordered_map<quint64, TCustomEditGrid*> grids;
  return grids;
}
// The first serial is 1, so the 0 that FDragSerial holds before the constructor sets it belongs to
// no registered grid.
quint64 NextDragSerial() {
  static quint64 serial = 0;
  return ++serial;
}

}  // namespace

// The model of the window's cells; a replay moves the window's current cell.
class TCustomEditGrid::GridModel : public TEditGridModel {
 public:
  // The grid hands this model to its own base constructor and is not fully built yet, so the
  // constructor only stores the reference.
  explicit GridModel(TCustomEditGrid& grid) : TEditGridModel(5, 5, 1, 1), FGrid(grid) {}

 protected:
  void MoveToCell(int col, int row) override {
    if (Col() != col || Row() != row) FGrid.FocusCell(col, row, true);
    // If the window did not take the cell, the model's current cell is set directly, so that the
    // replay goes on from the cell it asked for.
    if (Col() != col || Row() != row) SetCurrent(col, row);
  }
  bool UndoHook(const TUndoObject& record, std::unique_ptr<TUndoObject>& inverse) override {
    return FGrid.UndoHook(record, inverse);
  }

 private:
  TCustomEditGrid& FGrid;
};

// --- The grid

TCustomEditGrid::TCustomEditGrid(QWidget* parent) : TCustomStringGrid(parent, std::make_unique<GridModel>(*this)) {
  // The lambdas look up the grid's handlers at each call, so a handler assigned or replaced after
  // construction is still found.
  EditModel().OnEditChange = [this] {
    if (OnEditChange) OnEditChange(*this);
  };
  EditModel().OnRowMoved = [this](int fromRow, int toRow) {
    if (OnRowMoved) OnRowMoved(*this, fromRow, toRow);
  };
  // The default 2047 sets bits 0 to 10, go3End to goShiftClickRange, so this call turns goEditing
  // on and goRangeSelect, goRowMoving and goRowSelect off.
  SetEditOptions(kDefaultEditOptions);
  FFocusChanges = connect(qApp, &QApplication::focusChanged, this, &TCustomEditGrid::FocusMoved);
  FDragSerial = NextDragSerial();
  DragGrids()[FDragSerial] = this;
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

TCustomEditGrid::~TCustomEditGrid() {
  // Deleting the focused editor below moves the focus; this grid is gone by then.
  disconnect(FFocusChanges);
  DragGrids().erase(FDragSerial);
  // The model was handed to the base class and outlives this destructor's body. Its callbacks
  // capture this grid, so they are emptied before the grid's own members go.
  EditModel().OnEditChange = nullptr;
  EditModel().OnRowMoved = nullptr;
}

// The cast holds because the constructor supplies a GridModel, which derives from TEditGridModel.
TEditGridModel& TCustomEditGrid::EditModel() { return static_cast<TEditGridModel&>(Model()); }
const TEditGridModel& TCustomEditGrid::EditModel() const { return static_cast<const TEditGridModel&>(Model()); }

// Null until the editor has been created. The cast relies on CreateEditor, so an override of that
// must also return a TFFInplaceEdit.
TFFInplaceEdit* TCustomEditGrid::Editor() const { return static_cast<TFFInplaceEdit*>(InplaceEditor()); }

void TCustomEditGrid::FireEditChange() {
  if (OnEditChange && !EditModel().Undoing()) OnEditChange(*this);
}

void TCustomEditGrid::SetEditOptions(TEditOptions options) {
  // Edit options only push the grid options one way: the listed ones switch goEditing on, but
  // clearing them later does not switch it off, nor does it bring back the selection options
  // removed below.
  TGridOptions grid = Options();
  if (options & (go3End | go3Home | goAddLines | goAutoShowListBoxes | goAutoHideListBoxes | goMoveListBoxes |
                 goSizeListBoxes))
    grid |= goEditing;
  if (options & goShiftClickRange) grid &= ~(goRangeSelect | goRowSelect);
  if (options & goDragRows) grid &= ~(goRangeSelect | goRowMoving | goRowSelect);
  // Stored before SetOptions, so that an editor created from then on reads the new goReturn in
  // CreateEditor. An editor that already exists is updated afterwards.
  FEditOptions = options;
  SetOptions(grid);
  if (Editor()) Editor()->SetReturnKey(options & goReturn);
}

void TCustomEditGrid::SetShowLineNumbers(bool show) {
  FShowLineNumbers = show;
  InvalidateGrid();
}

THListBox* TCustomEditGrid::GetColumnListBox(int col) const {
  // The entries are QPointers, so a column whose list box has been deleted also gives null.
  return col >= 0 && col < static_cast<int>(FColumnListBoxes.size()) ? FColumnListBoxes[col].data() : nullptr;
}

void TCustomEditGrid::SetColumnListBox(int col, THListBox* listBox) {
  if (col < 0) return;
  // With no entries and col 3, three nulls are added and the list becomes the fourth entry. With
  // entries A and B and col 1, the result is A, the new list, B.
  if (static_cast<int>(FColumnListBoxes.size()) < col) FColumnListBoxes.resize(col);
  FColumnListBoxes.insert(FColumnListBoxes.begin() + col, QPointer<THListBox>(listBox));
  if (col == Col()) BindCellListBox(Col(), Row());
}

void TCustomEditGrid::BindCellListBox(int col, int) {
  TFFInplaceEdit* editor = Editor();
  // Without an editor there is nothing to bind; CreateEditor looks up the column's list itself
  // when the editor is made.
  if (!editor) return;
  THListBox* listBox = GetColumnListBox(col);
  THListBox* previous = editor->ListBox();
  if (previous && previous != listBox && (FEditOptions & goAutoHideListBoxes)) previous->hide();
  editor->SetListBox(listBox);
}

bool TCustomEditGrid::UndoHook(const TUndoObject&, std::unique_ptr<TUndoObject>&) { return false; }

TInplaceEdit* TCustomEditGrid::CreateEditor() {
  auto* editor = new TFFInplaceEdit(*this);
  editor->SetListBox(GetColumnListBox(Col()));
  editor->SetReturnKey(FEditOptions & goReturn);
  return editor;
}

// --- Cells

bool TCustomEditGrid::SelectCell(int col, int row) {
  // The exit is reported before the new cell is judged, so the handler also runs for a move that
  // is refused below. IsCell covers a last cell that has since gone, for example with deleted
  // rows.
  if (OnCellExit && FLastCol >= 0 && FLastRow >= 0 && (FLastCol != col || FLastRow != row) &&
      Model().IsCell(FLastCol, FLastRow)) {
    // Text still in the editor is stored first, so that the handler reads the cell as the user
    // left it.
    if (EditorShowing()) UpdateText();
    OnCellExit(*this, FLastCol, FLastRow);
  }
  // With 6 columns and 1 fixed at the end, column 5 is refused, since 5 >= 6 - 1.
  if (col >= ColCount() - EndFixedCols()) return false;
  if (!TCustomStringGrid::SelectCell(col, row)) return false;
  BindCellListBox(col, row);
  // Recorded only once the move is accepted, so after a refusal the next exit still names the cell
  // that was really left.
  FLastCol = col;
  FLastRow = row;
  return true;
}

int TCustomEditGrid::GetEditLimit() {
  int limit = FEditLimit;
  if (OnGetEditLimit) OnGetEditLimit(*this, Col(), Row(), limit);
  return limit;
}

void TCustomEditGrid::DoEnter() {
  // The current cell may have changed without SelectCell, so the entry takes it afresh as the one
  // the next OnCellExit will name.
  FLastCol = Col();
  FLastRow = Row();
  TCustomStringGrid::DoEnter();
}

void TCustomEditGrid::ModelChanged(TGridChange change) {
  TCustomStringGrid::ModelChanged(change);
  // The lists are compared, not the columns, so a move between columns without lists binds
  // nothing.
  if (Editor() && Editor()->ListBox() != GetColumnListBox(Col())) BindCellListBox(Col(), Row());
}

void TCustomEditGrid::ClientResized() {
  if (Editor() && Editor()->ListBox() && Editor()->ListBox()->isVisible()) Editor()->ListBox()->hide();
  TCustomStringGrid::ClientResized();
}

bool TCustomEditGrid::OwnsFocusWidget(const QWidget* widget) const {
  // Qt reports a null widget when no widget of the program has the focus, so switching to another
  // program counts as leaving the grid.
  if (!widget) return false;
  if (widget == this || widget == viewport() || widget == InplaceEditor()) return true;
  return Editor() && widget == Editor()->ListBox();
}

void TCustomEditGrid::FocusMoved(QWidget* from, QWidget* to) {
  TFFInplaceEdit* editor = Editor();
  // The list hides when the focus goes anywhere but the editor or the list itself, even to the
  // grid's own cells. The test further down is narrower and ends the editing only when the focus
  // leaves the grid altogether.
  if (editor && editor->ListBox() && editor->ListBox()->isVisible() && to != editor && to != editor->ListBox() &&
      OwnsFocusWidget(from))
    editor->ListBox()->hide();
  if (!OwnsFocusWidget(from) || OwnsFocusWidget(to)) return;
  // The focus left the grid: the editing of the current cell ends.
  UpdateText();
  if (!(Options() & goAlwaysShowEditor)) HideEditor();
}

// --- Drawing

void TCustomEditGrid::DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) {
  if (DefaultDrawing()) {
    if (col == 0 && FShowLineNumbers) {
      // Numbers count from the top row, fixed rows included: row 0 shows 1 and row 4 shows 5. The
      // call after it goes straight to TCustomDrawGrid, so the string grid's own drawing does not
      // run over the number.
      canvas.drawText(QRect(rect.left() + 1, rect.top() + 1, rect.width() - 1, rect.height() - 1),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::number(row + 1));
      TCustomDrawGrid::DrawCell(canvas, col, row, rect, state);
      return;
    }
    // A column that is fixed on the left as well is drawn as a left one. For the others an
    // OnDrawCell handler replaces the drawing below entirely.
    if (col >= ColCount() - EndFixedCols() && col >= FixedCols()) {
      if (OnDrawCell) {
        TCustomDrawGrid::DrawCell(canvas, col, row, rect, state);
        return;
      }
      canvas.fillRect(rect, FixedColor());
      canvas.setPen(Qt::black);
      canvas.setBrush(Qt::NoBrush);
      // drawRect with a one-pixel pen covers one pixel more than the size it is given. For a cell
      // 50 wide and 20 high at the origin it gets 49 by 20 and covers x 0 to 49 and y 0 to 20, so
      // the bottom edge lies just below the cell.
      canvas.drawRect(QRect(rect.left(), rect.top(), rect.width(), rect.height() + 1).adjusted(0, 0, -1, -1));
      canvas.setPen(palette().color(QPalette::Light));
      canvas.drawLine(rect.left() + 1, rect.top() + 1, rect.right() - 1, rect.top() + 1);
      canvas.drawLine(rect.left() + 1, rect.top() + 1, rect.left() + 1, rect.bottom());
      return;
    }
  }
  TCustomStringGrid::DrawCell(canvas, col, row, rect, state);
}

QRect TCustomEditGrid::DragOutlineRect() const {
  const TGridRect selection = Selection();
  const QRect top = CellRect(0, selection.Top);
  // When the first selected row has no visible cell there is no place to measure from, and no
  // outline is drawn.
  if (top.isEmpty()) return {};
  int height = 0;
  for (int row = selection.Top; row <= selection.Bottom; ++row) height += RowHeights(row) + GridLineWidth();
  // The outline moves by as much as the pointer has. With the block's top at 40, a press at y 45
  // and the pointer now at 75, it starts at 40 + 75 - 45 = 70.
  return QRect(0, top.top() + FDragPoint.y() - FDragStart.y(), viewport()->width(), height);
}

void TCustomEditGrid::PaintOverlay(QPainter& canvas) {
  canvas.save();
  // White combined by exclusive or inverts what lies beneath, so the marks show on any cell
  // colour. The save and restore keep this mode from reaching later drawing.
  canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (FDragLineShown && FDragLineRow >= 0) {
    const QRect cell = CellRect(0, FDragLineRow);
    // The line straddles the row's upper edge: with the cell's top at 40 it covers y 39 and 40.
    if (!cell.isEmpty()) canvas.fillRect(QRect(0, cell.top() - 1, viewport()->width(), 2), Qt::white);
  }
  if (FDragOutlineShown) {
    const QRect outline = DragOutlineRect();
    if (!outline.isEmpty()) {
      canvas.fillRect(QRect(outline.left(), outline.top(), outline.width(), 1), Qt::white);
      canvas.fillRect(QRect(outline.left(), outline.bottom(), outline.width(), 1), Qt::white);
      canvas.fillRect(QRect(outline.left(), outline.top(), 1, outline.height()), Qt::white);
      canvas.fillRect(QRect(outline.right(), outline.top(), 1, outline.height()), Qt::white);
    }
  }
  canvas.restore();
}

void TCustomEditGrid::InvertDragLine(int row) {
  // Only the row already marked takes the line away; a call with another row moves the line there.
  if (FDragLineShown && row == FDragLineRow) {
    FDragLineShown = false;
    FDragLineRow = -1;
  } else {
    FDragLineShown = true;
    FDragLineRow = row;
  }
  InvalidateGrid();
}

void TCustomEditGrid::InvertDragOutline() {
  FDragOutlineShown = !FDragOutlineShown;
  InvalidateGrid();
}

// --- Keys

void TCustomEditGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  // The user's handler goes first and can swallow a key by setting it to 0.
  if (OnKeyDown) OnKeyDown(*this, key, shift);
  if (key == 0 || IsModifierKey(key)) return;
  const TEditGridModel& model = EditModel();
  switch (key) {
    case Qt::Key_End:
      // On the last editable column End goes to the bottom row; on other columns the plain grid
      // handles it. Without go3End the key does nothing, and in each case it is zeroed so that
      // nobody handles it again. Home below works the same way.
      if (FEditOptions & go3End) {
        if (Col() == model.LastEditableCol())
          FocusCell(Col(), RowCount() - 1, true);
        else
          GridKeyDown(key, shift);
      }
      key = 0;
      return;
    case Qt::Key_Home:
      if (FEditOptions & go3Home) {
        if (Col() == model.FirstEditableCol())
          FocusCell(Col(), model.FirstDataRow(), true);
        else
          GridKeyDown(key, shift);
      }
      key = 0;
      return;
    case Qt::Key_Delete:
      DeleteSelectedRows();
      key = 0;
      return;
    default:
      GridKeyDown(key, shift);
  }
}

// --- Mouse and row drags

void TCustomEditGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) {
  TCustomStringGrid::MouseDown(button, shift, point);
  FPressRow = -1;
  if (button != Qt::LeftButton) return;
  const TGridCoord hit = MouseCoord(point.x(), point.y());
  if (hit.Y < FixedRows()) return;
  // Column 0 is the rows' handle only while it is a fixed column.
  if (hit.X == 0 && FixedCols() > 0) {
    FPressRow = hit.Y;
    FPressShift = shift;
    const TGridRect selection = Selection();
    // A press inside the selected rows keeps them, so that several can be dragged together. With
    // rows 2 to 4 selected, a press on 3 readies a drag of all three, while a press on 6 selects
    // row 6 alone.
    if (!(shift & Qt::ShiftModifier) && (FEditOptions & goDragRows) && hit.Y >= selection.Top &&
        hit.Y <= selection.Bottom) {
      BeginRowDrag(point);
      return;
    }
    SelectWholeRows(hit.Y, shift);
    return;
  }
  if ((FEditOptions & goSingleClickEntry) && !(shift & Qt::ShiftModifier) && hit.X == Col() && hit.Y == Row())
    SingleClickEntry(point);
}

void TCustomEditGrid::SelectWholeRows(int row, Qt::KeyboardModifiers shift) {
  // The anchor starts at -1 and may lie beyond the end after rows were deleted, so it is checked
  // before use. A Shift press leaves it in place, so further Shift presses measure from the same
  // row.
  if ((shift & Qt::ShiftModifier) && (FEditOptions & goShiftClickRange) && FRowAnchor >= FixedRows() &&
      FRowAnchor < RowCount()) {
    ShiftClickRange(row);
    return;
  }
  FRowAnchor = row;
  SetSelection(WholeRowBlock(row, 1));
}

void TCustomEditGrid::ShiftClickRange(int row) {
  // With the anchor on row 5 and a press on row 2, the block starts at 2 and counts |5 - 2| + 1 =
  // 4 rows, so it covers 2 to 5 in either direction.
  SetSelection(WholeRowBlock(std::min(FRowAnchor, row), std::abs(FRowAnchor - row) + 1));
}

void TCustomEditGrid::SingleClickEntry(QPoint point) {
  ShowEditor();
  // The grid may decline to show the editor, and then there is no caret to place.
  if (!EditorShowing()) return;
  TInplaceEdit* editor = InplaceEditor();
  editor->deselect();
  editor->setCursorPosition(editor->cursorPositionAt(editor->mapFrom(viewport(), point)));
}

void TCustomEditGrid::BeginRowDrag(QPoint point) {
  // This only readies the drag. FDragging stays false until MouseMove sees the pointer go far
  // enough, so a plain click can still end as a row selection.
  FDragBegun = true;
  FDragging = false;
  FDragAccepted = false;
  FDragStart = FDragPoint = point;
}

void TCustomEditGrid::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint point) {
  if (!FDragBegun || !(buttons & Qt::LeftButton)) {
    TCustomStringGrid::MouseMove(buttons, shift, point);
    return;
  }
  if (!FDragging) {
    // The distance is the sum of both directions: 3 across and 1 down is 4 and still a click, 3
    // across and 2 down is 5 and starts the drag.
    if ((point - FDragStart).manhattanLength() < kDragThreshold) return;
    FDragging = true;
    FDragPoint = point;
    FDragAccepted = RouteDragOver(this, point, dsDragEnter);
  }
  if (!viewport()->rect().contains(point)) {
    // Beyond the grid the rows go on as a drag between windows, which takes the release.
    RouteDragOver(this, point, dsDragLeave);
    // The leave above has already removed the marks and cleared FDragPart. Nothing of the grid may
    // be touched after this call, since the grid can be deleted while the drag runs.
    DragRowsOut();
    return;
  }
  FDragAccepted = RouteDragOver(this, point, dsDragMove);
  viewport()->setCursor(FDragAccepted ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
}

void TCustomEditGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) {
  if (button == Qt::LeftButton && FDragging) {
    QObject* target = nullptr;
    if (FDragAccepted)
      target = RouteDragDrop(this, point);
    else
      RouteDragOver(this, point, dsDragLeave);
    EndRowDrag(target, point);
  } else if (button == Qt::LeftButton && FPressRow >= 0 && !FDragging) {
    // A press on selected rows that never became a drag ends here as a selection of the pressed
    // row. With rows 2 to 4 selected, a click on 3 leaves only row 3.
    SelectWholeRows(FPressRow, FPressShift);
  }
  FDragBegun = false;
  FDragging = false;
  FPressRow = -1;
  TCustomStringGrid::MouseUp(button, shift, point);
}

void TCustomEditGrid::EndRowDrag(QObject* target, QPoint point) {
  // A part is still set when the drag ended without a drop or a leave reaching it; it gets its
  // leave here, before OnEndDrag.
  if (FDragPart != TDragPart::None) RouteDragOver(this, point, dsDragLeave);
  viewport()->unsetCursor();
  DoInternalEndDrag(target, point);
  // Cleared after OnEndDrag has run, so a handler still sees DragBegun() as true.
  FDragBegun = false;
  FDragging = false;
  FDragAccepted = false;
  FPressRow = -1;
}

TCustomEditGrid::TDragPart TCustomEditGrid::DragPartAt(QPoint point) const {
  if (OnEditDragOver && EditorShowing() && InplaceEditor()->geometry().contains(point)) return TDragPart::Editor;
  return TDragPart::Grid;
}

bool TCustomEditGrid::RouteDragOver(QObject* source, QPoint point, TDragState state) {
  const TDragPart part = state == dsDragLeave ? TDragPart::None : DragPartAt(point);
  // The part being left always hears of it before the new one is entered. For dsDragLeave the new
  // part is None, so only this step runs, and a second leave in a row does nothing.
  if (FDragPart != TDragPart::None && FDragPart != part) {
    bool ignored = false;
    if (FDragPart == TDragPart::Editor)
      EditDragOver(source, point, dsDragLeave, ignored);
    else
      DoInternalDragOver(source, point, dsDragLeave, ignored);
  }
  // A part's first message is an enter, whatever came in: a dsDragMove that crosses from the cells
  // into the editor reaches the editor as dsDragEnter.
  const TDragState partState = FDragPart == part ? state : dsDragEnter;
  FDragPart = part;
  bool accept = false;
  if (part == TDragPart::Editor) {
    accept = true;
    EditDragOver(source, point, partState, accept);
  } else if (part == TDragPart::Grid) {
    DoInternalDragOver(source, point, partState, accept);
  }
  return accept;
}

QObject* TCustomEditGrid::RouteDragDrop(QObject* source, QPoint point) {
  const TDragPart part = FDragPart;
  // Cleared before the handlers run, so that EndRowDrag does not send a leave after the drop.
  FDragPart = TDragPart::None;
  if (part == TDragPart::Editor) {
    const QPoint at = InplaceEditor()->mapFrom(viewport(), point);
    if (OnEditDragDrop) OnEditDragDrop(*this, source, at.x(), at.y());
    return InplaceEditor();
  }
  if (part == TDragPart::Grid) {
    DoInternalDragDrop(source, point);
    return this;
  }
  return nullptr;
}

void TCustomEditGrid::EditDragOver(QObject* source, QPoint point, TDragState state, bool& accept) {
  if (!OnEditDragOver || !InplaceEditor()) {
    accept = false;
    return;
  }
  const QPoint at = InplaceEditor()->mapFrom(viewport(), point);
  OnEditDragOver(*this, source, at.x(), at.y(), state, accept);
}

void TCustomEditGrid::DoInternalDragOver(QObject* source, QPoint point, TDragState state, bool& accept) {
  const bool own = source == this;
  const int target = MouseCoord(point.x(), point.y()).Y;
  if (state == dsDragLeave) {
    ShowDragMarks(-1, false);
    accept = false;
  } else {
    // Only the grid's own drag moves the outline, so a drag from elsewhere leaves this point
    // alone.
    if (own) FDragPoint = point;
    // Another source's drop is for the form to take.
    accept = own ? OwnRowsDropAccepted(target, FixedRows(), RowCount()) : static_cast<bool>(OnDragOver);
  }
  if (OnDragOver) OnDragOver(*this, source, point.x(), point.y(), state, accept);
  // The marks come after the handler because the drop line depends on the final answer, which the
  // handler may have changed.
  if (state != dsDragLeave)
    ShowDragMarks(DropLineRow(FEditOptions2, own, accept, target, FixedRows(), RowCount()),
                  ShowsDragOutline(FEditOptions2, own));
}

void TCustomEditGrid::DoInternalDragDrop(QObject* source, QPoint point) {
  ShowDragMarks(-1, false);
  if (source == this) {
    const int toRow = RowsDropDestination(Selection(), MouseCoord(point.x(), point.y()).Y, FixedRows());
    // A negative destination means the rows stay where they are. OnDragDrop is called in either
    // case.
    if (toRow >= 0) MoveSelectedRows(toRow);
  }
  if (OnDragDrop) OnDragDrop(*this, source, point.x(), point.y());
}

void TCustomEditGrid::DoInternalEndDrag(QObject* target, QPoint point) {
  ShowDragMarks(-1, false);
  if (OnEndDrag) OnEndDrag(*this, target, point.x(), point.y());
}

void TCustomEditGrid::ShowDragMarks(int lineRow, bool outline) {
  // The marks can only be toggled, so each is toggled only when it differs from what is wanted.
  // From row 3 to row 5 the line is removed and set again; with 3 wanted again nothing happens; -1
  // only removes it.
  if (FDragLineShown && FDragLineRow != lineRow) InvertDragLine(FDragLineRow);
  if (lineRow >= 0 && !FDragLineShown) InvertDragLine(lineRow);
  if (FDragOutlineShown != outline) InvertDragOutline();
  // The outline follows the pointer.
  if (outline) InvalidateGrid();
}

// --- Drags between windows

TDraggedRows TCustomEditGrid::DraggedRows(const QMimeData* data) {
  if (!data || !data->hasFormat(kEditGridDragMimeType)) return {};
  const std::optional<TRowDragData> drag = DecodeRowDragData(data->data(kEditGridDragMimeType));
  // Serial numbers are unique only within one process, so data from another running copy of the
  // program is turned away before the lookup.
  if (!drag || drag->ProcessId != QCoreApplication::applicationPid()) return {};
  const auto found = DragGrids().find(drag->GridSerial);
  if (found == DragGrids().end()) return {};
  TCustomEditGrid* grid = found->second;
  const TGridRect& block = drag->Block;
  // Rows may have been deleted since the data was made, so the block's last cell must still exist.
  if (!grid->Model().IsCell(block.Right, block.Bottom)) return {};
  return {grid, block};
}

QMimeData* TCustomEditGrid::RowsMimeData() const {
  auto* data = new QMimeData;
  data->setData(kEditGridDragMimeType,
                EncodeRowDragData({QCoreApplication::applicationPid(), FDragSerial, Selection()}));
  // The plain text lets targets that do not know the grid's own format take the rows too.
  data->setText(platform::ToQString(EditModel().CopyText()));
  return data;
}

void TCustomEditGrid::DragRowsOut() {
  // The drag runs its own event loop, in which the grid may be deleted, so the pointer is checked
  // before any member is used again.
  const QPointer<TCustomEditGrid> self(this);
  viewport()->unsetCursor();
  QObject* target = ExecDrag(RowsMimeData());
  if (!self) return;
  // No mouse release reaches the grid after such a drag, so the end position is taken from the
  // cursor itself.
  EndRowDrag(target, viewport()->mapFromGlobal(QCursor::pos()));
}

QObject* TCustomEditGrid::ExecDrag(QMimeData* data) {
  // Qt disposes of the QDrag by itself after the drag, so it is watched and not deleted here. Its
  // parent is this grid, so it also goes if the grid is deleted meanwhile.
  const QPointer<QDrag> drag = new QDrag(this);
  drag->setMimeData(data);
  const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  return action != Qt::IgnoreAction && drag ? drag->target() : nullptr;
}

bool TCustomEditGrid::DropRowsFrom(const TCustomEditGrid& source, const TGridRect& block, int atRow) {
  std::vector<std::string> cells;
  for (const TGridCell& cell : source.EditModel().BlockCells(block)) cells.push_back(cell.Text);
  // The texts travel as one flat list, and the column count tells where each row ends. A block of
  // columns 1 to 3 and rows 4 to 5 gives six texts, inserted as two rows from column 1 on.
  return EditModel().InsertCellRows(cells, block.ColumnCount(), block.Left, atRow);
}

QObject* TCustomEditGrid::DragSourceOf(const QDropEvent* event) const {
  if (TCustomEditGrid* grid = DraggedRows(event->mimeData()).Grid) return grid;
  return event->source();
}

void TCustomEditGrid::AnswerDrag(QDragMoveEvent* event, bool accept) {
  // Kept for dropEvent, which goes by this last answer and does not ask again.
  FDropAccepted = accept;
  if (!accept) {
    event->ignore();
    return;
  }
  // The grid's own rows move; whatever else comes is copied.
  if (FDropSource == this && (event->possibleActions() & Qt::MoveAction))
    event->setDropAction(Qt::MoveAction);
  else
    event->setDropAction(event->proposedAction());
  event->accept();
}

void TCustomEditGrid::dragEnterEvent(QDragEnterEvent* event) {
  FDropSource = DragSourceOf(event);
  AnswerDrag(event, RouteDragOver(FDropSource, event->position().toPoint(), dsDragEnter));
  // The grid stays the target even where it refuses, so that the moves reach it.
  if (!event->isAccepted() && (FDropSource == this || OnDragOver || OnEditDragOver)) {
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
  }
}

void TCustomEditGrid::dragMoveEvent(QDragMoveEvent* event) {
  AnswerDrag(event, RouteDragOver(FDropSource, event->position().toPoint(), dsDragMove));
}

void TCustomEditGrid::dragLeaveEvent(QDragLeaveEvent* event) {
  // A leave event carries no position, so an empty point is passed on to the handlers.
  RouteDragOver(FDropSource, QPoint(), dsDragLeave);
  FDropAccepted = false;
  FDropSource = nullptr;
  event->accept();
}

void TCustomEditGrid::dropEvent(QDropEvent* event) {
  const QPoint point = event->position().toPoint();
  // Null if the source was deleted during the drag, since FDropSource is a QPointer. The member is
  // emptied before the handlers run, so no later drag finds an old source.
  QObject* source = FDropSource;
  FDropSource = nullptr;
  if (!FDropAccepted) {
    RouteDragOver(source, point, dsDragLeave);
    event->ignore();
    return;
  }
  FDropAccepted = false;
  if (source == this && (event->possibleActions() & Qt::MoveAction)) event->setDropAction(Qt::MoveAction);
  RouteDragDrop(source, point);
  event->accept();
}

// --- The clipboard

void TCustomEditGrid::Copy() {
  QApplication::clipboard()->setText(platform::ToQString(EditModel().CopyText()));
}

bool TCustomEditGrid::CanPaste() const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText() && EditModel().CanPasteText(platform::FromQString(data->text()));
}

void TCustomEditGrid::Paste() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return;
  EditModel().PasteText(platform::FromQString(data->text()));
}

void TCustomEditGrid::Cut() {
  TEditGridModel& model = EditModel();
  // A cut is a new change, so the records waiting for redo are dropped first; they describe a
  // state that will no longer exist.
  model.ClearUndoList(model.RedoList());
  model.BeginUndoGroup();
  // The copy has to come before the deletion, which takes away the rows it reads.
  Copy();
  InvalidateGrid();
  model.DeleteSelectedRows();
  InvalidateGrid();
  model.EndUndoGroup();
  FireEditChange();
}

}  // namespace kb::controls
