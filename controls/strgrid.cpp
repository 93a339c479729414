/*
 * Draws a scrolling grid with fixed rows and columns, and moves a current cell and one reusable
 * editor over it. Keys and mouse presses become target cells for MoveCurrent, where SelectCell can
 * refuse them; the model holds the current cell and anchor and reports changes to ModelChanged,
 * which refits sizes, scroll position and editor. FTopRow and FLeftCol say where the unfixed cells
 * begin, for drawing, hit testing and cell rectangles alike. FInplaceCol and FInplaceRow name the
 * cell the editor serves, -1 for none; when the editor moves on, its text is written back before
 * they change.
 */
#include "controls/strgrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <climits>

#include "platform/qt/qtext.h"

namespace kb::controls {
namespace {

// Marks a column or row scrolled out behind the fixed ones. Real offsets start at 0, so INT_MIN
// cannot be mistaken for one.
constexpr int kHidden = INT_MIN;
const QColor kFixedLineColor(Qt::black);
const QColor kLineColor(0xC0, 0xC0, 0xC0);

// Shift+Tab arrives as Backtab, the keypad's Enter as Enter; the grid knows Tab and Return.
int KeyOf(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backtab:
      return Qt::Key_Tab;
    case Qt::Key_Enter:
      return Qt::Key_Return;
    default:
      return event->key();
  }
}

// Drops the keypad flag, so keypad keys carry the same modifiers as the main ones, and puts Shift
// back for Backtab, which KeyOf has turned into a plain Tab.
Qt::KeyboardModifiers ShiftOf(const QKeyEvent* event) {
  Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Backtab) shift |= Qt::ShiftModifier;
  return shift;
}

}  // namespace

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr;
}

// --- The in-place editor

TInplaceEdit::TInplaceEdit(TCustomDrawGrid& grid) : QLineEdit(grid.viewport()), FGrid(grid) {
  // The editor is a child of the viewport, so the rectangles of CellRect serve as its geometry
  // without conversion.
  setFrame(false);
  hide();
  connect(this, &QLineEdit::textChanged, this, [this] { FGrid.EditorTextChanged(); });
}

bool TInplaceEdit::event(QEvent* event) {
  // Tab belongs to the grid when it moves between cells.
  if (event->type() == QEvent::KeyPress) {
    // QWidget::event would use Tab to change the focus before keyPressEvent saw it, so the key is
    // handed over directly here.
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (FGrid.Options() & goTabs)) {
      keyPressEvent(key);
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event) {
  // Kept while KeyDown runs, so that EditKey can pass the original event to QLineEdit and Return
  // can pass it to the grid. It is cleared afterwards because the event does not outlive this
  // call.
  FKeyEvent = event;
  int key = KeyOf(event);
  KeyDown(key, ShiftOf(event));
  FKeyEvent = nullptr;
  event->accept();
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent* event) {
  int key = KeyOf(event);
  KeyUp(key, ShiftOf(event));
  if (key != 0) QLineEdit::keyReleaseEvent(event);
}

// Shares the keys between grid and editor. A key sent to the grid reaches OnKeyDown through the
// grid's KeyDown; the other paths call the handler here, so it sees a key once. A handler that
// sets key to 0 stops the editor from using it.
void TInplaceEdit::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  const bool forwardMovement = FGrid.Options() & goAlwaysShowEditor;
  const int length = static_cast<int>(text().size());
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
  // With a permanently shown editor, Left and Right leave the cell when the cursor has nowhere to
  // go or the whole text is selected. For "abc", a cursor at 3 counts as the right side, a cursor
  // at 0 as the left, and a full selection (0 to 3) as both.
  const bool leftSide = start == 0 && (end == 0 || end == length);
  const bool rightSide = (start == 0 || end == start) && end == length;
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
      SendToGrid(key, shift);
      return;
    case Qt::Key_Left:
    case Qt::Key_Home:
      if (forwardMovement && leftSide) {
        SendToGrid(key, shift);
        return;
      }
      break;
    case Qt::Key_Right:
    case Qt::Key_End:
      if (forwardMovement && rightSide) {
        SendToGrid(key, shift);
        return;
      }
      break;
    case Qt::Key_Tab:
      if (!(shift & Qt::AltModifier)) {
        SendToGrid(key, shift);
        return;
      }
      break;
    case Qt::Key_Return:
      if (FGrid.OnKeyDown) FGrid.OnKeyDown(FGrid, key, shift);
      // KeyPress may close the editor, which is why its visibility is tested before the text is
      // selected again.
      if (key != 0 && FKeyEvent) FGrid.KeyPress(FKeyEvent);
      if (!isHidden()) selectAll();
      key = 0;
      return;
    default:
      break;
  }
  if (FGrid.OnKeyDown) FGrid.OnKeyDown(FGrid, key, shift);
  if (key != 0) EditKey(key);
}

void TInplaceEdit::KeyUp(int&, Qt::KeyboardModifiers) {}

void TInplaceEdit::EditKey(int& key) {
  if (FKeyEvent) QLineEdit::keyPressEvent(FKeyEvent);
  key = 0;
}

QString TInplaceEdit::CurrentKeyText() const { return FKeyEvent ? FKeyEvent->text() : QString(); }

void TInplaceEdit::SendToGrid(int& key, Qt::KeyboardModifiers shift) {
  FGrid.KeyDown(key, shift);
  key = 0;
}

// --- The grid

TCustomDrawGrid::TCustomDrawGrid(QWidget* parent, std::unique_ptr<TGridModel> model)
    : QAbstractScrollArea(parent), FModel(model ? std::move(model) : std::make_unique<TGridModel>()) {
  FColor = palette().color(QPalette::Base);
  FFixedColor = palette().color(QPalette::Button);
  FColWidths.assign(ColCount(), FDefaultColWidth);
  FRowHeights.assign(RowCount(), FDefaultRowHeight);
  FTopRow = FixedRows();
  FLeftCol = FixedCols();
  setFocusPolicy(Qt::StrongFocus);
  ApplyScrollBarPolicy();
  FModel->OnChange = [this](TGridChange change) { ModelChanged(change); };
  UpdateScrollBars();
}

// The callback captures this grid, so it is taken away before the members are torn down; a later
// change in the model then finds no receiver.
TCustomDrawGrid::~TCustomDrawGrid() { FModel->OnChange = nullptr; }

// Resets every column to the new width, including those set singly through SetColWidths.
void TCustomDrawGrid::SetDefaultColWidth(int width) {
  FDefaultColWidth = std::max(0, width);
  FColWidths.assign(ColCount(), FDefaultColWidth);
  ModelChanged(TGridChange::Size);
}

void TCustomDrawGrid::SetDefaultRowHeight(int height) {
  FDefaultRowHeight = std::max(0, height);
  FRowHeights.assign(RowCount(), FDefaultRowHeight);
  ModelChanged(TGridChange::Size);
}

int TCustomDrawGrid::ColWidths(int col) const {
  return col >= 0 && col < static_cast<int>(FColWidths.size()) ? FColWidths[col] : FDefaultColWidth;
}

void TCustomDrawGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= static_cast<int>(FColWidths.size())) return;
  FColWidths[col] = std::max(0, width);
  ModelChanged(TGridChange::Size);
}

int TCustomDrawGrid::RowHeights(int row) const {
  return row >= 0 && row < static_cast<int>(FRowHeights.size()) ? FRowHeights[row] : FDefaultRowHeight;
}

void TCustomDrawGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= static_cast<int>(FRowHeights.size())) return;
  FRowHeights[row] = std::max(0, height);
  ModelChanged(TGridChange::Size);
}

void TCustomDrawGrid::SetGridLineWidth(int width) {
  FGridLineWidth = std::max(0, width);
  ModelChanged(TGridChange::Size);
}

void TCustomDrawGrid::SetOptions(TGridOptions options) {
  if (options == FOptions) return;
  FOptions = options;
  // Editing switched off, or whole rows selected, closes the editor, and closing still writes its
  // text to the cell.
  if (!(FOptions & goEditing) || (FOptions & goRowSelect))
    HideEditor();
  else if (FOptions & goAlwaysShowEditor)
    ShowEditor();
  InvalidateGrid();
}

void TCustomDrawGrid::SetColor(const QColor& color) {
  FColor = color;
  if (FInplaceEdit) {
    QPalette palette = FInplaceEdit->palette();
    palette.setColor(QPalette::Base, color);
    FInplaceEdit->setPalette(palette);
  }
  InvalidateGrid();
}

void TCustomDrawGrid::SetFixedColor(const QColor& color) {
  FFixedColor = color;
  InvalidateGrid();
}

void TCustomDrawGrid::SetScrollBars(TScrollStyle scrollBars) {
  FScrollBars = scrollBars;
  ApplyScrollBarPolicy();
  UpdateScrollBars();
}

void TCustomDrawGrid::ApplyScrollBarPolicy() {
  const bool vertical = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
  const bool horizontal = FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TCustomDrawGrid::SetDefaultDrawing(bool defaultDrawing) {
  FDefaultDrawing = defaultDrawing;
  InvalidateGrid();
}

void TCustomDrawGrid::InvalidateGrid() { viewport()->update(); }

// --- Geometry

int TCustomDrawGrid::FixedWidth() const {
  int width = 0;
  for (int col = 0; col < FixedCols(); ++col) width += ColWidths(col) + FGridLineWidth;
  return width;
}

int TCustomDrawGrid::FixedHeight() const {
  int height = 0;
  for (int row = 0; row < FixedRows(); ++row) height += RowHeights(row) + FGridLineWidth;
  return height;
}

// Left edge in the viewport: fixed columns count from 0, the others follow them starting at
// FLeftCol. With one fixed column, widths of 64, lines of 1 and FLeftCol 5, column 6 starts at 65
// + 65 = 130.
int TCustomDrawGrid::ColumnLeft(int col) const {
  int x = 0;
  for (int c = 0; c < FixedCols(); ++c) {
    if (c == col) return x;
    x += ColWidths(c) + FGridLineWidth;
  }
  if (col < FLeftCol) return kHidden;
  for (int c = FLeftCol; c < col; ++c) x += ColWidths(c) + FGridLineWidth;
  return x;
}

int TCustomDrawGrid::RowTop(int row) const {
  int y = 0;
  for (int r = 0; r < FixedRows(); ++r) {
    if (r == row) return y;
    y += RowHeights(r) + FGridLineWidth;
  }
  if (row < FTopRow) return kHidden;
  for (int r = FTopRow; r < row; ++r) y += RowHeights(r) + FGridLineWidth;
  return y;
}

// An empty rectangle means the cell does not exist, is scrolled out, or starts beyond the
// viewport. A cell cut off by the right or bottom edge still gets its full size.
QRect TCustomDrawGrid::CellRect(int col, int row) const {
  if (!FModel->IsCell(col, row)) return {};
  const int x = ColumnLeft(col);
  const int y = RowTop(row);
  if (x == kHidden || y == kHidden || x >= viewport()->width() || y >= viewport()->height()) return {};
  return {x, y, ColWidths(col), RowHeights(row)};
}

// Returns the cell under a point, or -1 in both fields when either direction misses, so callers
// never get half a hit.
TGridCoord TCustomDrawGrid::MouseCoord(int x, int y) const {
  TGridCoord coord{-1, -1};
  auto find = [](int point, int count, int fixed, int first, auto size, int line) {
    int edge = 0;
    for (int i = 0; i < count; ++i) {
      // After the fixed part the walk jumps to the first scrolled-in index, as painting does. With
      // no fixed part the jump comes at once, at index 0.
      if (i == fixed) i = std::max(i, first);
      if (i >= count) break;
      const int next = edge + size(i) + line;
      // The line after a cell counts as part of that cell, so there are no dead gaps between
      // cells.
      if (point >= edge && point < next) return i;
      edge = next;
    }
    return -1;
  };
  if (x < 0 || y < 0) return coord;
  coord.X = find(x, ColCount(), FixedCols(), FLeftCol, [this](int c) { return ColWidths(c); }, FGridLineWidth);
  coord.Y = find(y, RowCount(), FixedRows(), FTopRow, [this](int r) { return RowHeights(r); }, FGridLineWidth);
  if (coord.X < 0 || coord.Y < 0) return {-1, -1};
  return coord;
}

// Counts the unfixed rows that fit completely; the last one may do without its line. With 74
// pixels, rows of 24 and lines of 1, three rows fit: 24 + 1 + 24 + 1 + 24 = 74. The result can be
// 0, so callers that step by it use at least 1.
int TCustomDrawGrid::VisibleRowCount() const {
  const int available = viewport()->height() - FixedHeight();
  int used = 0;
  int count = 0;
  for (int row = FTopRow; row < RowCount(); ++row) {
    used += RowHeights(row);
    if (used > available) break;
    used += FGridLineWidth;
    ++count;
  }
  return count;
}

int TCustomDrawGrid::VisibleColCount() const {
  const int available = viewport()->width() - FixedWidth();
  int used = 0;
  int count = 0;
  for (int col = FLeftCol; col < ColCount(); ++col) {
    used += ColWidths(col);
    if (used > available) break;
    used += FGridLineWidth;
    ++count;
  }
  return count;
}

// Walks up from the last row while rows still fit, giving the top row that puts the end of the
// grid at the bottom. With ten rows, one fixed and room for three, that is row 7.
int TCustomDrawGrid::MaxTopRow() const {
  const int available = viewport()->height() - FixedHeight();
  int used = 0;
  int top = RowCount();
  while (top > FixedRows()) {
    used += RowHeights(top - 1);
    if (used > available) break;
    used += FGridLineWidth;
    --top;
  }
  // When even the last row is too tall, top is still RowCount and is brought back to the last row.
  // The inner max keeps the upper bound from falling below the lower one when there are only fixed
  // rows.
  return std::clamp(top, FixedRows(), std::max(FixedRows(), RowCount() - 1));
}

int TCustomDrawGrid::MaxLeftCol() const {
  const int available = viewport()->width() - FixedWidth();
  int used = 0;
  int left = ColCount();
  while (left > FixedCols()) {
    used += ColWidths(left - 1);
    if (used > available) break;
    used += FGridLineWidth;
    --left;
  }
  return std::clamp(left, FixedCols(), std::max(FixedCols(), ColCount() - 1));
}

void TCustomDrawGrid::SetTopRow(int row) {
  row = std::clamp(row, FixedRows(), MaxTopRow());
  // Stopping here when nothing changes keeps OnTopLeftChanged for real moves.
  if (row == FTopRow) return;
  FTopRow = row;
  UpdateScrollBars();
  PlaceEditor();
  InvalidateGrid();
  TopLeftChanged();
}

void TCustomDrawGrid::SetLeftCol(int col) {
  col = std::clamp(col, FixedCols(), MaxLeftCol());
  if (col == FLeftCol) return;
  FLeftCol = col;
  UpdateScrollBars();
  PlaceEditor();
  InvalidateGrid();
  TopLeftChanged();
}

void TCustomDrawGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(*this);
}

// Scrolls no further than needed: a row above becomes the top row, a row below becomes the last
// visible one. With three equal rows visible, row 6 gives 6 - 3 + 1 = 4 as top row. Fixed rows and
// columns cause no scrolling in their direction.
void TCustomDrawGrid::ScrollIntoView(int col, int row) {
  if (row >= FixedRows()) {
    if (row < FTopRow)
      SetTopRow(row);
    else if (row >= FTopRow + std::max(1, VisibleRowCount()))
      SetTopRow(row - std::max(1, VisibleRowCount()) + 1);
  }
  if (col >= FixedCols()) {
    if (col < FLeftCol)
      SetLeftCol(col);
    else if (col >= FLeftCol + std::max(1, VisibleColCount()))
      SetLeftCol(col - std::max(1, VisibleColCount()) + 1);
  }
}

void TCustomDrawGrid::UpdateScrollBars() {
  // Changing the range can move a bar's value and so call scrollContentsBy before both bars are up
  // to date. The flag keeps those half-way values from reaching SetTopRow and SetLeftCol.
  FSyncingScrollBars = true;
  verticalScrollBar()->setRange(FixedRows(), MaxTopRow());
  verticalScrollBar()->setPageStep(std::max(1, VisibleRowCount()));
  verticalScrollBar()->setValue(FTopRow);
  horizontalScrollBar()->setRange(FixedCols(), MaxLeftCol());
  horizontalScrollBar()->setPageStep(std::max(1, VisibleColCount()));
  horizontalScrollBar()->setValue(FLeftCol);
  FSyncingScrollBars = false;
}

// Replaces the pixel scrolling of the base class: the bars count rows and columns, and the setters
// repaint the viewport.
void TCustomDrawGrid::scrollContentsBy(int, int) {
  if (FSyncingScrollBars) return;
  SetTopRow(verticalScrollBar()->value());
  SetLeftCol(horizontalScrollBar()->value());
}

void TCustomDrawGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  ClientResized();
  UpdateScrollBars();
  // Setting the old values again applies the new limits: a taller viewport lowers MaxTopRow, and
  // the grid moves back to fill the space. PlaceEditor follows because the setters return early
  // when nothing moves.
  SetTopRow(FTopRow);
  SetLeftCol(FLeftCol);
  PlaceEditor();
}

void TCustomDrawGrid::ClientResized() {}

void TCustomDrawGrid::ModelChanged(TGridChange change) {
  if (change == TGridChange::Size) {
    // The size lists must match the model before MaxTopRow and MaxLeftCol add them up. Existing
    // entries keep their sizes, and new ones take the default.
    FColWidths.resize(ColCount(), FDefaultColWidth);
    FRowHeights.resize(RowCount(), FDefaultRowHeight);
    FTopRow = std::clamp(FTopRow, FixedRows(), MaxTopRow());
    FLeftCol = std::clamp(FLeftCol, FixedCols(), MaxLeftCol());
    UpdateScrollBars();
    // The edited cell has gone, so the editor is dropped without writing its text anywhere.
    if (FInplaceCol >= 0 && !FModel->IsCell(FInplaceCol, FInplaceRow)) {
      FInplaceCol = FInplaceRow = -1;
      if (FInplaceEdit) FInplaceEdit->hide();
    }
  }
  // Reloads the editor when its cell was changed from elsewhere. Equal texts are left alone,
  // because a reload selects the whole text and would disturb the typing.
  if (change == TGridChange::Cells && EditorShowing() && !EditUpdating() &&
      platform::FromQString(FInplaceEdit->text()) != GetEditText(FInplaceCol, FInplaceRow))
    InvalidateEditor();
  if (FInplaceEdit && FInplaceCol >= 0 && (FInplaceCol != Col() || FInplaceRow != Row())) UpdateEdit();
  PlaceEditor();
  InvalidateGrid();
}

// --- Current cell and editor

bool TCustomDrawGrid::SelectCell(int col, int row) {
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(*this, col, row, canSelect);
  return canSelect;
}

// Every check comes before the first change, so a refused or fixed cell leaves the editor, the
// selection and the scroll position as they were.
void TCustomDrawGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
  if (!FModel->IsCell(col, row) || col < FixedCols() || row < FixedRows()) return;
  if (!SelectCell(col, row)) return;
  // Closing writes the text back while the editor still belongs to the old cell, before the model
  // moves on.
  if (!(FOptions & goAlwaysShowEditor)) HideEditor();
  TGridCoord current{col, row};
  TGridCoord anchor = FModel->Anchor();
  // The anchor stays behind only when range selection is on and the caller extends; otherwise the
  // selection shrinks to the new cell.
  if (moveAnchor || !(FOptions & goRangeSelect)) {
    anchor = current;
    if (FOptions & goRowSelect) anchor.X = ColCount() - 1;
  }
  // In row mode the current cell goes to the first unfixed column and a moved anchor to the last,
  // so the two corners span the whole row.
  if (FOptions & goRowSelect) current.X = FixedCols();
  FModel->SetCurrentAndAnchor(current, anchor);
  if (show) ScrollIntoView(current.X, current.Y);
}

void TCustomDrawGrid::FocusCell(int col, int row, bool moveAnchor) {
  MoveCurrent(col, row, moveAnchor, true);
  UpdateEdit();
  Click();
}

// Extends the selection by moving the anchor while the current cell stays, the reverse of Shift
// with the arrow keys, which moves the current cell. Without range selection, or with editing on,
// it is an ordinary move.
void TCustomDrawGrid::MoveAnchor(TGridCoord anchor) {
  if ((FOptions & (goRangeSelect | goEditing)) != goRangeSelect) {
    MoveCurrent(anchor.X, anchor.Y, true, true);
    return;
  }
  if (!FModel->IsCell(anchor.X, anchor.Y)) return;
  TGridCoord moved = anchor;
  if (FOptions & goRowSelect) moved.X = ColCount() - 1;
  FModel->SetCurrentAndAnchor(FModel->Current(), moved);
  ScrollIntoView(anchor.X, anchor.Y);
}

std::string TCustomDrawGrid::GetEditText(int col, int row) {
  std::string value;
  if (OnGetEditText) OnGetEditText(*this, col, row, value);
  return value;
}

void TCustomDrawGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(*this, col, row, value);
}

int TCustomDrawGrid::GetEditLimit() { return 0; }

TInplaceEdit* TCustomDrawGrid::CreateEditor() { return new TInplaceEdit(*this); }

bool TCustomDrawGrid::CanEditShow() const {
  return (FOptions & (goRowSelect | goEditing)) == goEditing && FEditorMode;
}

bool TCustomDrawGrid::EditorShowing() const {
  return FInplaceEdit && FInplaceCol >= 0 && !FInplaceEdit->isHidden();
}

void TCustomDrawGrid::ShowEditor() {
  FEditorMode = true;
  UpdateEdit();
}

void TCustomDrawGrid::HideEditor() {
  // Must be cleared before HideEdit: giving the focus back runs focusInEvent, whose UpdateEdit
  // would otherwise show the editor again.
  FEditorMode = false;
  HideEdit();
}

// Brings the editor to the current cell, creating it on first use. It does nothing unless editing
// is on, row selection is off and FEditorMode is set, so it can be called after any move.
void TCustomDrawGrid::UpdateEdit() {
  if (!CanEditShow()) return;
  if (!FInplaceEdit) {
    FInplaceEdit = CreateEditor();
    FInplaceEdit->setFont(font());
    SetColor(FColor);
  }
  // Read before anything changes, so that the editor takes the focus only if the grid or the
  // editor had it.
  const bool focused = hasFocus() || FInplaceEdit->hasFocus();
  if (Col() != FInplaceCol || Row() != FInplaceRow) {
    // The text goes to the cell it was typed in; the editor moves on without losing the focus.
    UpdateText();
    FInplaceCol = Col();
    FInplaceRow = Row();
    InvalidateEditor();
  }
  PlaceEditor();
  FInplaceEdit->show();
  if (focused) FInplaceEdit->setFocus();
}

void TCustomDrawGrid::InvalidateEditor() {
  if (!FInplaceEdit || FInplaceCol < 0) return;
  // setText emits textChanged; the raised counter makes EditorTextChanged ignore it, so loading a
  // cell does not write the same text back.
  ++FEditUpdate;
  const int limit = GetEditLimit();
  // A limit of 0 means none was set, and 32767 is used instead.
  FInplaceEdit->setMaxLength(limit > 0 ? limit : 32767);
  FInplaceEdit->setText(platform::ToQString(GetEditText(FInplaceCol, FInplaceRow)));
  FInplaceEdit->selectAll();
  --FEditUpdate;
}

void TCustomDrawGrid::HideEdit() {
  if (!FInplaceEdit) return;
  UpdateText();
  FInplaceCol = FInplaceRow = -1;
  // The focus moves to the grid before the editor disappears, since Qt would otherwise choose
  // another widget for a hidden one.
  if (FInplaceEdit->hasFocus()) setFocus();
  FInplaceEdit->hide();
}

void TCustomDrawGrid::UpdateText() {
  if (!FInplaceEdit || FInplaceCol < 0) return;
  // Marks the change as coming from the editor while the cell and the OnSetEditText handler
  // receive it.
  ++FEditUpdate;
  SetEditText(FInplaceCol, FInplaceRow, platform::FromQString(FInplaceEdit->text()));
  --FEditUpdate;
}

// Each change of the text goes to the cell at once, not only when the editor closes; changes the
// grid makes itself are skipped.
void TCustomDrawGrid::EditorTextChanged() {
  if (FEditUpdate > 0 || FInplaceCol < 0) return;
  UpdateText();
}

void TCustomDrawGrid::PlaceEditor() {
  if (!FInplaceEdit || FInplaceCol < 0) return;
  const QRect cell = CellRect(FInplaceCol, FInplaceRow);
  // A cell scrolled out of view keeps its editor, and the focus, out of sight.
  FInplaceEdit->setGeometry(cell.isEmpty() ? QRect(-10000, -10000, ColWidths(FInplaceCol), RowHeights(FInplaceRow))
                                           : cell);
}

// Asks the window for its focus widget, which it remembers while inactive, so the current cell
// keeps its focused look when another window is in front. The editor counts as the grid.
bool TCustomDrawGrid::IsActiveControl() const {
  const QWidget* focus = window()->focusWidget();
  return focus && (focus == this || focus == viewport() || focus == FInplaceEdit);
}

// --- Drawing

void TCustomDrawGrid::DrawCell(QPainter&, int col, int row, const QRect& rect, unsigned state) {
  if (OnDrawCell) OnDrawCell(*this, col, row, rect, state);
}

void TCustomDrawGrid::PaintOverlay(QPainter&) {}

void TCustomDrawGrid::paintEvent(QPaintEvent*) {
  QPainter canvas(viewport());
  // OnDrawCell gets no painter, so the canvas is published here for the length of the painting and
  // withdrawn at the end, when the painter goes.
  FCanvas = &canvas;
  canvas.fillRect(viewport()->rect(), FColor);
  const TGridRect selection = Selection();
  const bool active = IsActiveControl();
  const int width = viewport()->width();
  const int height = viewport()->height();

  int y = 0;
  for (int row = 0; row < RowCount() && y < height; ++row) {
    // Jumps from the fixed rows to the first scrolled-in one while y runs on, so those rows follow
    // without a gap. The columns do the same below.
    if (row == FixedRows()) row = FTopRow;
    if (row >= RowCount()) break;
    const int rowHeight = RowHeights(row);
    int x = 0;
    for (int col = 0; col < ColCount() && x < width; ++col) {
      if (col == FixedCols()) col = FLeftCol;
      if (col >= ColCount()) break;
      const int colWidth = ColWidths(col);
      const QRect rect(x, y, colWidth, rowHeight);
      const bool fixed = col < FixedCols() || row < FixedRows();
      unsigned state = 0;
      if (fixed) {
        state |= gdFixed;
      } else {
        if (active && col == Col() && row == Row()) state |= gdFocused;
        if (selection.Contains(col, row)) state |= gdSelected;
      }
      canvas.setFont(font());
      if (FDefaultDrawing) {
        // The focused cell keeps the plain colour although it is selected, unless
        // goDrawFocusSelected or goRowSelect asks for the highlight; that sets it apart within a
        // range.
        QColor brush = FColor;
        QColor pen = palette().color(QPalette::Text);
        if (fixed) {
          brush = FFixedColor;
          pen = palette().color(QPalette::ButtonText);
        } else if ((state & gdSelected) &&
                   (!(state & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)))) {
          brush = palette().color(QPalette::Highlight);
          pen = palette().color(QPalette::HighlightedText);
        }
        canvas.fillRect(rect, brush);
        canvas.setPen(pen);
      }
      // Whatever pen, font or clipping DrawCell leaves behind is undone, so it cannot affect the
      // focus frame, the lines or the next cell.
      canvas.save();
      DrawCell(canvas, col, row, rect, state);
      canvas.restore();
      // A permanently shown editor already marks the cell, and in row mode the highlight does, so
      // neither gets the dotted frame.
      if (FDefaultDrawing && (state & gdFocused) &&
          (FOptions & (goEditing | goAlwaysShowEditor)) != (goEditing | goAlwaysShowEditor) &&
          !(FOptions & goRowSelect)) {
        canvas.save();
        canvas.setPen(QPen(palette().color(QPalette::Text), 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges just outside the given rectangle;
        // taking 1 off keeps the frame inside the cell.
        canvas.drawRect(rect.adjusted(0, 0, -1, -1));
        canvas.restore();
      }
      if (FGridLineWidth > 0) {
        const bool vertical = (FOptions & (fixed ? goFixedVertLine : goVertLine)) != 0;
        const bool horizontal = (FOptions & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
        const QColor line = fixed ? kFixedLineColor : kLineColor;
        // Both lines reach past the cell by the line width, so the corner where they meet is
        // filled even if only one kind is on.
        if (vertical) canvas.fillRect(QRect(x + colWidth, y, FGridLineWidth, rowHeight + FGridLineWidth), line);
        if (horizontal) canvas.fillRect(QRect(x, y + rowHeight, colWidth + FGridLineWidth, FGridLineWidth), line);
      }
      x += colWidth + FGridLineWidth;
    }
    y += rowHeight + FGridLineWidth;
  }
  PaintOverlay(canvas);
  FCanvas = nullptr;
}

// --- Keys

bool TCustomDrawGrid::focusNextPrevChild(bool next) {
  // Returning false makes QWidget deliver Tab as a key press, which GridKeyDown turns into a move
  // between cells.
  if (FOptions & goTabs) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TCustomDrawGrid::keyPressEvent(QKeyEvent* event) {
  int key = KeyOf(event);
  KeyDown(key, ShiftOf(event));
  // A key still set was not used for moving, so its text may open the editor. The event is
  // accepted either way and does not travel on to the parent.
  if (key != 0) KeyPress(event);
  event->accept();
}

void TCustomDrawGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
  if (OnKeyDown) OnKeyDown(*this, key, shift);
  if (key != 0) GridKeyDown(key, shift);
}

// Works out the target cell for a key. Setting key to 0 tells the caller it was used; the early
// returns without that leave it for KeyPress.
void TCustomDrawGrid::GridKeyDown(int& key, Qt::KeyboardModifiers shift) {
  const bool ctrl = shift & Qt::ControlModifier;
  TGridCoord next = FModel->Current();
  bool moveAnchor = !(shift & Qt::ShiftModifier);
  switch (key) {
    case Qt::Key_Up:
      --next.Y;
      break;
    case Qt::Key_Down:
      ++next.Y;
      break;
    case Qt::Key_Left:
      --next.X;
      break;
    case Qt::Key_Right:
      ++next.X;
      break;
    case Qt::Key_PageUp:
      next.Y -= std::max(1, VisibleRowCount());
      break;
    case Qt::Key_PageDown:
      next.Y += std::max(1, VisibleRowCount());
      break;
    case Qt::Key_Home:
      if (ctrl) next.Y = FixedRows();
      next.X = FixedCols();
      break;
    case Qt::Key_End:
      if (ctrl) next.Y = RowCount() - 1;
      next.X = ColCount() - 1;
      break;
    case Qt::Key_Tab:
      if (!(FOptions & goTabs) || (shift & Qt::AltModifier)) return;
      // Tab runs through the unfixed cells row by row and wraps at the ends. In a grid of 5
      // columns and 4 rows with one of each fixed, Tab on (4, 3) goes to (1, 1), and Shift+Tab
      // goes back.
      if (shift & Qt::ShiftModifier) {
        if (--next.X < FixedCols()) {
          next.X = ColCount() - 1;
          if (--next.Y < FixedRows()) next.Y = RowCount() - 1;
        }
      } else if (++next.X >= ColCount()) {
        next.X = FixedCols();
        if (++next.Y >= RowCount()) next.Y = FixedRows();
      }
      // Shift means backwards here, not extending, so the selection moves along with the cell.
      moveAnchor = true;
      break;
    case Qt::Key_F2:
      if (FOptions & goEditing) ShowEditor();
      key = 0;
      return;
    default:
      return;
  }
  key = 0;
  // Arrows and page steps may overshoot; the clamp stops them at the edge. A target equal to the
  // current cell then ends the call, with no SelectCell query and no click.
  next.X = std::clamp(next.X, FixedCols(), ColCount() - 1);
  next.Y = std::clamp(next.Y, FixedRows(), RowCount() - 1);
  if (next == FModel->Current()) return;
  if (moveAnchor)
    FocusCell(next.X, next.Y, true);
  else
    MoveCurrent(next.X, next.Y, false, true);
}

// Return switches the editor on and off, unless it is always shown. A printable character opens it
// and is typed into it; combinations with Ctrl or Alt are left out.
void TCustomDrawGrid::KeyPress(QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty()) return;
  if (text[0] == QChar('\r')) {
    if (!(FOptions & goAlwaysShowEditor)) FEditorMode ? HideEditor() : ShowEditor();
    return;
  }
  if ((FOptions & goEditing) && text[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    ShowEditor();
    // ShowEditor can leave the editor closed, for instance in row mode, so this is checked first.
    // A newly opened editor has its whole text selected, so the character replaces the old
    // content.
    if (EditorShowing()) {
      QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), text);
      QApplication::sendEvent(FInplaceEdit, &typed);
    }
  }
}

// --- Mouse and focus

void TCustomDrawGrid::mousePressEvent(QMouseEvent* event) {
  // An editor that has the focus keeps it; UpdateEdit then carries it along to the clicked cell.
  if (!hasFocus() && !(FInplaceEdit && FInplaceEdit->hasFocus())) setFocus(Qt::MouseFocusReason);
  MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TCustomDrawGrid::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TCustomDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
  MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void TCustomDrawGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) DblClick();
}

void TCustomDrawGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) {
  if (button == Qt::LeftButton) {
    const TGridCoord hit = MouseCoord(point.x(), point.y());
    if (hit.X >= FixedCols() && hit.Y >= FixedRows()) {
      // With editing on, a press on the current cell opens the editor, another cell becomes
      // current, and the click is reported at once. Without editing, the press starts a selection
      // and the click waits for MouseUp. A press on fixed cells or empty space reaches only
      // OnMouseDown.
      if (FOptions & goEditing) {
        if (hit == FModel->Current()) {
          ShowEditor();
        } else {
          MoveCurrent(hit.X, hit.Y, true, true);
          UpdateEdit();
        }
        Click();
      } else {
        FSelecting = true;
        if (shift & Qt::ShiftModifier)
          MoveAnchor(hit);
        else
          MoveCurrent(hit.X, hit.Y, true, true);
      }
    }
  }
  if (OnMouseDown) OnMouseDown(*this, button, shift, point.x(), point.y());
}

void TCustomDrawGrid::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint point) {
  if (!FSelecting || !(buttons & Qt::LeftButton)) return;
  const TGridCoord hit = MouseCoord(point.x(), point.y());
  // Over fixed cells or outside the cells the selection keeps its last extent.
  if (hit.X >= FixedCols() && hit.Y >= FixedRows()) MoveAnchor(hit);
}

void TCustomDrawGrid::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point) {
  if (FSelecting && button == Qt::LeftButton) {
    FSelecting = false;
    UpdateEdit();
    Click();
  }
  if (OnMouseUp) OnMouseUp(*this, button, shift, point.x(), point.y());
}

void TCustomDrawGrid::DblClick() {
  if (OnDblClick) OnDblClick(*this);
}

void TCustomDrawGrid::Click() {
  if (OnClick) OnClick(*this);
}

void TCustomDrawGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  DoEnter();
  UpdateEdit();
  InvalidateGrid();
}

void TCustomDrawGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // The focus passing to the grid's own editor does not count as leaving the grid.
  if (!FInplaceEdit || QApplication::focusWidget() != FInplaceEdit) DoExit();
  InvalidateGrid();
}

void TCustomDrawGrid::DoEnter() {
  if (OnEnter) OnEnter(*this);
}

void TCustomDrawGrid::DoExit() {
  if (OnExit) OnExit(*this);
}

// --- String grid

void TCustomStringGrid::DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) {
  if (DefaultDrawing()) {
    // Keeps a long text from running into the next cell. The clipping ends before the base class
    // calls OnDrawCell, whose drawing therefore lies over the text.
    canvas.setClipRect(rect);
    canvas.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    platform::ToQString(Cells(col, row)));
    canvas.setClipping(false);
  }
  TCustomDrawGrid::DrawCell(canvas, col, row, rect, state);
}

std::string TCustomStringGrid::GetEditText(int col, int row) {
  std::string value = Cells(col, row);
  // The handler receives the cell's text and may replace what the editor shows; the stored cell is
  // not changed by this.
  if (OnGetEditText) OnGetEditText(*this, col, row, value);
  return value;
}

void TCustomStringGrid::SetEditText(int col, int row, const std::string& value) {
  // Stored before the event, so a handler that reads the cell finds the new text.
  SetCells(col, row, value);
  TCustomDrawGrid::SetEditText(col, row, value);
}

}  // namespace kb::controls
