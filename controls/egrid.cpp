#include "controls/egrid.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

// Drags begin once the pointer has moved this far from the press.
constexpr int kDragThreshold = 5;

}  // namespace

// The model of the window's cells; a replay moves the window's current cell.
class TCustomEditGrid::GridModel : public TEditGridModel {
 public:
  explicit GridModel(TCustomEditGrid& grid) : TEditGridModel(5, 5, 1, 1), FGrid(grid) {}

 protected:
  void MoveToCell(int col, int row) override {
    if (Col() != col || Row() != row) FGrid.FocusCell(col, row, true);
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
  EditModel().OnEditChange = [this] {
    if (OnEditChange) OnEditChange(*this);
  };
  EditModel().OnRowMoved = [this](int fromRow, int toRow) {
    if (OnRowMoved) OnRowMoved(*this, fromRow, toRow);
  };
  SetEditOptions(kDefaultEditOptions);
  FFocusChanges = connect(qApp, &QApplication::focusChanged, this, &TCustomEditGrid::FocusMoved);
}

TCustomEditGrid::~TCustomEditGrid() {
  // Deleting the focused editor below moves the focus; this grid is gone by then.
  disconnect(FFocusChanges);
  EditModel().OnEditChange = nullptr;
  EditModel().OnRowMoved = nullptr;
}

TEditGridModel& TCustomEditGrid::EditModel() { return static_cast<TEditGridModel&>(Model()); }
const TEditGridModel& TCustomEditGrid::EditModel() const { return static_cast<const TEditGridModel&>(Model()); }

TFFInplaceEdit* TCustomEditGrid::Editor() const { return static_cast<TFFInplaceEdit*>(InplaceEditor()); }

void TCustomEditGrid::FireEditChange() {
  if (OnEditChange && !EditModel().Undoing()) OnEditChange(*this);
}

void TCustomEditGrid::SetEditOptions(TEditOptions options) {
  TGridOptions grid = Options();
  if (options & (go3End | go3Home | goAddLines | goAutoShowListBoxes | goAutoHideListBoxes | goMoveListBoxes |
                 goSizeListBoxes))
    grid |= goEditing;
  if (options & goShiftClickRange) grid &= ~(goRangeSelect | goRowSelect);
  if (options & goDragRows) grid &= ~(goRangeSelect | goRowMoving | goRowSelect);
  FEditOptions = options;
  SetOptions(grid);
  if (Editor()) Editor()->SetReturnKey(options & goReturn);
}

void TCustomEditGrid::SetShowLineNumbers(bool show) {
  FShowLineNumbers = show;
  InvalidateGrid();
}

THListBox* TCustomEditGrid::GetColumnListBox(int col) const {
  return col >= 0 && col < static_cast<int>(FColumnListBoxes.size()) ? FColumnListBoxes[col].data() : nullptr;
}

void TCustomEditGrid::SetColumnListBox(int col, THListBox* listBox) {
  if (col < 0) return;
  if (static_cast<int>(FColumnListBoxes.size()) < col) FColumnListBoxes.resize(col);
  FColumnListBoxes.insert(FColumnListBoxes.begin() + col, QPointer<THListBox>(listBox));
  if (col == Col()) BindCellListBox(Col(), Row());
}

void TCustomEditGrid::BindCellListBox(int col, int) {
  TFFInplaceEdit* editor = Editor();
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
  if (OnCellExit && FLastCol >= 0 && FLastRow >= 0 && (FLastCol != col || FLastRow != row) &&
      Model().IsCell(FLastCol, FLastRow)) {
    if (EditorShowing()) UpdateText();
    OnCellExit(*this, FLastCol, FLastRow);
  }
  if (col >= ColCount() - EndFixedCols()) return false;
  if (!TCustomStringGrid::SelectCell(col, row)) return false;
  BindCellListBox(col, row);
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
  FLastCol = Col();
  FLastRow = Row();
  TCustomStringGrid::DoEnter();
}

void TCustomEditGrid::ModelChanged(TGridChange change) {
  TCustomStringGrid::ModelChanged(change);
  if (Editor() && Editor()->ListBox() != GetColumnListBox(Col())) BindCellListBox(Col(), Row());
}

void TCustomEditGrid::ClientResized() {
  if (Editor() && Editor()->ListBox() && Editor()->ListBox()->isVisible()) Editor()->ListBox()->hide();
  TCustomStringGrid::ClientResized();
}

bool TCustomEditGrid::OwnsFocusWidget(const QWidget* widget) const {
  if (!widget) return false;
  if (widget == this || widget == viewport() || widget == InplaceEditor()) return true;
  return Editor() && widget == Editor()->ListBox();
}

void TCustomEditGrid::FocusMoved(QWidget* from, QWidget* to) {
  TFFInplaceEdit* editor = Editor();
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
      canvas.drawText(QRect(rect.left() + 1, rect.top() + 1, rect.width() - 1, rect.height() - 1),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::number(row + 1));
      TCustomDrawGrid::DrawCell(canvas, col, row, rect, state);
      return;
    }
    if (col >= ColCount() - EndFixedCols() && col >= FixedCols()) {
      if (OnDrawCell) {
        TCustomDrawGrid::DrawCell(canvas, col, row, rect, state);
        return;
      }
      canvas.fillRect(rect, FixedColor());
      canvas.setPen(Qt::black);
      canvas.setBrush(Qt::NoBrush);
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
  if (top.isEmpty()) return {};
  int height = 0;
  for (int row = selection.Top; row <= selection.Bottom; ++row) height += RowHeights(row) + GridLineWidth();
  return QRect(0, top.top() + FDragPoint.y() - FDragStart.y(), viewport()->width(), height);
}

void TCustomEditGrid::PaintOverlay(QPainter& canvas) {
  canvas.save();
  canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  if (FDragLineShown && FDragLineRow >= 0) {
    const QRect cell = CellRect(0, FDragLineRow);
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
  if (OnKeyDown) OnKeyDown(*this, key, shift);
  if (key == 0 || IsModifierKey(key)) return;
  const TEditGridModel& model = EditModel();
  switch (key) {
    case Qt::Key_End:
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
  if ((shift & Qt::ShiftModifier) && (FEditOptions & goShiftClickRange) && FRowAnchor >= FixedRows() &&
      FRowAnchor < RowCount()) {
    ShiftClickRange(row);
    return;
  }
  FRowAnchor = row;
  SetSelection(WholeRowBlock(row, 1));
}

void TCustomEditGrid::ShiftClickRange(int row) {
  SetSelection(WholeRowBlock(std::min(FRowAnchor, row), std::abs(FRowAnchor - row) + 1));
}

void TCustomEditGrid::SingleClickEntry(QPoint point) {
  ShowEditor();
  if (!EditorShowing()) return;
  TInplaceEdit* editor = InplaceEditor();
  editor->deselect();
  editor->setCursorPosition(editor->cursorPositionAt(editor->mapFrom(viewport(), point)));
}

void TCustomEditGrid::BeginRowDrag(QPoint point) {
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
    if ((point - FDragStart).manhattanLength() < kDragThreshold) return;
    FDragging = true;
    FDragPoint = point;
    if (FEditOptions2 & goShowDragLine) InvertDragOutline();
    DoInternalDragOver(point, dsDragEnter, FDragAccepted);
  }
  FDragPoint = point;
  DoInternalDragOver(point, dsDragMove, FDragAccepted);
}

void TCustomEditGrid::DoInternalDragOver(QPoint point, TDragState state, bool& accept) {
  const int target = MouseCoord(point.x(), point.y()).Y;
  accept = target >= FixedRows() && target < RowCount();
  if (FEditOptions2 & goShowDragLine) {
    const int lineRow = accept ? target : -1;
    if (lineRow != FDragLineRow) {
      if (FDragLineShown) InvertDragLine(FDragLineRow);
      if (lineRow >= 0) InvertDragLine(lineRow);
    }
    InvalidateGrid();
  }
  if (OnDragOver) OnDragOver(*this, this, point.x(), point.y(), state, accept);
}

void TCustomEditGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) {
  if (button == Qt::LeftButton && FDragging) {
    const bool dropped = FDragAccepted;
    if (dropped) DoInternalDragDrop(point);
    DoInternalEndDrag(point, dropped);
  } else if (button == Qt::LeftButton && FPressRow >= 0 && !FDragging) {
    SelectWholeRows(FPressRow, FPressShift);
  }
  FDragBegun = false;
  FDragging = false;
  FPressRow = -1;
  TCustomStringGrid::MouseUp(button, shift, point);
}

void TCustomEditGrid::DoInternalDragDrop(QPoint point) {
  if (FDragLineShown) InvertDragLine(FDragLineRow);
  if (FDragOutlineShown) InvertDragOutline();
  const int target = MouseCoord(point.x(), point.y()).Y;
  const TGridRect selection = Selection();
  const int count = selection.Bottom - selection.Top + 1;
  if (target >= FixedRows() && target < selection.Top)
    MoveSelectedRows(target);
  else if (target > selection.Bottom + 1)
    MoveSelectedRows(target - count);
  if (OnDragDrop) OnDragDrop(*this, this, point.x(), point.y());
}

void TCustomEditGrid::DoInternalEndDrag(QPoint point, bool dropped) {
  if (FDragLineShown) InvertDragLine(FDragLineRow);
  if (FDragOutlineShown) InvertDragOutline();
  if (OnEndDrag) OnEndDrag(*this, dropped ? this : nullptr, point.x(), point.y());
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
  model.ClearUndoList(model.RedoList());
  model.BeginUndoGroup();
  Copy();
  InvalidateGrid();
  model.DeleteSelectedRows();
  InvalidateGrid();
  model.EndUndoGroup();
  FireEditChange();
}

}  // namespace kb::controls
