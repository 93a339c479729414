#pragma once
// The grid of cells that the calendar and the editing grid stand on.
//
// TCustomDrawGrid shows a TGridModel (strgridmodel.h): fixed rows and columns at the top left
// that stay in view, the other cells scrolled by TopRow and LeftCol, a current cell and a
// selection, owner drawing through DrawCell / OnDrawCell, and an in-place editor (TInplaceEdit)
// that shows on the current cell while EditorMode is on. The editor writes every change of its
// text straight into the cell (SetEditText); a change of the current cell's text from outside
// reloads the editor. Keys: arrows, Page Up/Down, Home/End (with Ctrl: first/last row), Tab with
// goTabs, F2 and Enter open the editor, a typed character opens it with that character.
// TCustomStringGrid draws each cell's text. Events are plain callables named as the grid's.
#include <QAbstractScrollArea>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/strgridmodel.h"

namespace kb::controls {

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
};
using TGridOptions = unsigned;
inline constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

enum TGridDrawState : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

// Shift, Ctrl, Alt, Meta or AltGr pressed alone.
bool IsModifierKey(int key);
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomDrawGrid;

class TInplaceEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TInplaceEdit(TCustomDrawGrid& grid);
  TCustomDrawGrid& Grid() const { return FGrid; }

 protected:
  // A key before the edit acts on it; 0 afterwards means handled. Here the keys that move
  // (Up, Down, Page Up/Down, Escape, Tab; Left/Home at the start and Right/End at the end while
  // the grid always shows its editor) go to the grid; Enter goes to the grid and selects the
  // text; every other key fires the grid's OnKeyDown and then edits the text.
  virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
  virtual void KeyUp(int& key, Qt::KeyboardModifiers shift);
  // The edit's own handling of the key being processed, and nothing else.
  void EditKey(int& key);
  // The text the key being processed types, if any.
  QString CurrentKeyText() const;
  // Hands the key to the grid's key handling.
  void SendToGrid(int& key, Qt::KeyboardModifiers shift);

  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  TCustomDrawGrid& FGrid;
  QKeyEvent* FKeyEvent = nullptr;
};

class TCustomDrawGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // The grid shows `model`, or a model of its own (5 x 5, one fixed row and column).
  explicit TCustomDrawGrid(QWidget* parent = nullptr, std::unique_ptr<TGridModel> model = nullptr);
  ~TCustomDrawGrid() override;

  TGridModel& Model() { return *FModel; }
  const TGridModel& Model() const { return *FModel; }

  int ColCount() const { return FModel->ColCount(); }
  void SetColCount(int count) { FModel->SetColCount(count); }
  int RowCount() const { return FModel->RowCount(); }
  void SetRowCount(int count) { FModel->SetRowCount(count); }
  int FixedCols() const { return FModel->FixedCols(); }
  void SetFixedCols(int count) { FModel->SetFixedCols(count); }
  int FixedRows() const { return FModel->FixedRows(); }
  void SetFixedRows(int count) { FModel->SetFixedRows(count); }

  int DefaultColWidth() const { return FDefaultColWidth; }
  // Also every column's width, as the grid's own setting does.
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int height);
  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int width);
  TGridOptions Options() const { return FOptions; }
  virtual void SetOptions(TGridOptions options);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& color);
  QColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(const QColor& color);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle scrollBars);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool defaultDrawing);

  int Col() const { return FModel->Col(); }
  int Row() const { return FModel->Row(); }
  // Moves the current cell, when it changes, as a click there would (SelectCell may refuse).
  void SetCol(int col) {
    if (col != Col()) FocusCell(col, Row(), true);
  }
  void SetRow(int row) {
    if (row != Row()) FocusCell(Col(), row, true);
  }
  TGridRect Selection() const { return FModel->Selection(); }
  void SetSelection(const TGridRect& rect) { FModel->SetSelection(rect); }
  int TopRow() const { return FTopRow; }
  void SetTopRow(int row);
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int col);
  // Scrolled rows and columns wholly in view.
  int VisibleRowCount() const;
  int VisibleColCount() const;

  // The cell's rectangle in the grid's client area (its viewport); empty when scrolled away.
  QRect CellRect(int col, int row) const;
  // The cell under a client point; {-1, -1} when none.
  TGridCoord MouseCoord(int x, int y) const;

  bool EditorMode() const { return FEditorMode; }
  void SetEditorMode(bool on) { on ? ShowEditor() : HideEditor(); }
  void ShowEditor();
  void HideEditor();
  TInplaceEdit* InplaceEditor() const { return FInplaceEdit; }
  // The editor is showing on the current cell.
  bool EditorShowing() const;
  // The painter while a cell is drawn, for OnDrawCell handlers; null otherwise.
  QPainter* Canvas() const { return FCanvas; }
  // Repaints every cell.
  void InvalidateGrid();

  // The grid's key handling: OnKeyDown, then the moves. The editor hands it the keys that move.
  virtual void KeyDown(int& key, Qt::KeyboardModifiers shift);
  // A typed character: Enter opens or closes the editor (unless it always shows), any other
  // character opens it with that character when the grid edits.
  virtual void KeyPress(QKeyEvent* event);

  std::function<void(TCustomDrawGrid& sender, int col, int row, const QRect& rect, unsigned state)> OnDrawCell;
  std::function<void(TCustomDrawGrid& sender, int col, int row, bool& canSelect)> OnSelectCell;
  std::function<void(TCustomDrawGrid& sender, int col, int row, std::string& value)> OnGetEditText;
  std::function<void(TCustomDrawGrid& sender, int col, int row, const std::string& value)> OnSetEditText;
  std::function<void(TCustomDrawGrid& sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
  std::function<void(TCustomDrawGrid& sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
      OnMouseDown;
  std::function<void(TCustomDrawGrid& sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>
      OnMouseUp;
  std::function<void(TCustomDrawGrid& sender)> OnClick;
  std::function<void(TCustomDrawGrid& sender)> OnDblClick;
  std::function<void(TCustomDrawGrid& sender)> OnTopLeftChanged;
  std::function<void(TCustomDrawGrid& sender)> OnEnter;
  std::function<void(TCustomDrawGrid& sender)> OnExit;

 protected:
  friend class TInplaceEdit;

  virtual void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state);
  // Whether (col, row) may become current: OnSelectCell here.
  virtual bool SelectCell(int col, int row);
  virtual std::string GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::string& value);
  // The editor's maximum text length, 0 for none.
  virtual int GetEditLimit();
  virtual TInplaceEdit* CreateEditor();
  virtual bool CanEditShow() const;
  virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point);
  virtual void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint point);
  virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point);
  virtual void DblClick();
  virtual void Click();
  virtual void DoEnter();
  virtual void DoExit();
  // After every change of the model.
  virtual void ModelChanged(TGridChange change);
  // After the client area changed its size.
  virtual void ClientResized();
  // Drawn over the cells at the end of each paint.
  virtual void PaintOverlay(QPainter& canvas);
  virtual void TopLeftChanged();

  // SelectCell decides; then the current cell (and the anchor) moves, in view when `show`.
  void MoveCurrent(int col, int row, bool moveAnchor, bool show);
  // MoveCurrent, the editor follows, then Click.
  void FocusCell(int col, int row, bool moveAnchor);
  void MoveAnchor(TGridCoord anchor);
  // The string grid's moves for a key, without OnKeyDown.
  void GridKeyDown(int& key, Qt::KeyboardModifiers shift);
  // The editor follows the current cell (shown when it may show); the text it had goes to its cell.
  void UpdateEdit();
  void HideEdit();
  // The editor's text goes into its cell.
  void UpdateText();
  // The editor reloads its cell's text.
  void InvalidateEditor();
  // The grid or its editor holds the window's focus.
  bool IsActiveControl() const;
  void ScrollIntoView(int col, int row);
  int EditorCol() const { return FInplaceCol; }
  int EditorRow() const { return FInplaceRow; }
  // Suppresses the reload of the editor while the editor itself writes its cell.
  bool EditUpdating() const { return FEditUpdate > 0; }

  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int ColumnLeft(int col) const;
  int RowTop(int row) const;
  int FixedWidth() const;
  int FixedHeight() const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  void UpdateScrollBars();
  void PlaceEditor();
  void EditorTextChanged();
  void ApplyScrollBarPolicy();

  std::unique_ptr<TGridModel> FModel;
  int FDefaultColWidth = 64;
  int FDefaultRowHeight = 24;
  std::vector<int> FColWidths;
  std::vector<int> FRowHeights;
  int FGridLineWidth = 1;
  TGridOptions FOptions = kDefaultGridOptions;
  QColor FColor;
  QColor FFixedColor;
  TScrollStyle FScrollBars = TScrollStyle::ssBoth;
  bool FDefaultDrawing = true;
  int FTopRow = 0;
  int FLeftCol = 0;
  bool FEditorMode = false;
  TInplaceEdit* FInplaceEdit = nullptr;
  int FInplaceCol = -1;
  int FInplaceRow = -1;
  int FEditUpdate = 0;
  bool FSelecting = false;
  bool FSyncingScrollBars = false;
  QPainter* FCanvas = nullptr;
};

class TCustomStringGrid : public TCustomDrawGrid {
  Q_OBJECT

 public:
  using TCustomDrawGrid::TCustomDrawGrid;

  const std::string& Cells(int col, int row) const { return Model().Cell(col, row); }
  void SetCells(int col, int row, std::string_view text) { Model().SetCell(col, row, text); }
  void* Objects(int col, int row) const { return Model().Object(col, row); }
  void SetObjects(int col, int row, void* object) { Model().SetObject(col, row, object); }

 protected:
  // With default drawing the cell's text at (left + 2, top + 2), clipped to the cell; then
  // OnDrawCell.
  void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
};

}  // namespace kb::controls
