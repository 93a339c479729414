// Row drags of the editing grid beyond the grid itself: the data a drag of rows carries, the
// decisions on drops, rows dragged into another grid, drags from other sources with their drop
// line, and drags over the cell editor.
#include "controls/egriddrag.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QMouseEvent>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qtext.h"
#include "platform/testing/recordingsinks.h"

namespace kb::controls {
namespace {

using Column = std::vector<std::string>;

// --- The data of a drag

TEST(EditGridDragData, RoundTripsAndRefusesAnythingElse) {
  const TRowDragData data{4711, 3, {1, 2, 4, 5}};
  EXPECT_EQ(EncodeRowDragData(data), QByteArray("4711\n3\n1 2 4 5\n"));
  EXPECT_EQ(DecodeRowDragData(EncodeRowDragData(data)), data);
  for (const char* bad : {"", "4711\n3\n", "4711\n3\n1 2 4 5", "4711\n3\n1 2 4 5\nx", "4711\n3\n1 2 4\n",
                          "4711\nx\n1 2 4 5\n", "4711\n3\n-1 2 4 5\n", "4711\n3\n4 2 1 5\n", "4711\n3\n1 5 4 2\n",
                          "4711\n3\n1  2 4 5\n", "4711\n99999999999999999999999\n1 2 4 5\n",
                          "4711\n3\n1 2 4 99999999999\n"})
    EXPECT_EQ(DecodeRowDragData(QByteArray(bad)), std::nullopt) << bad;
}

// --- The decisions

TEST(EditGridDragDecisions, WhereDroppedRowsGo) {
  const TGridRect selection{1, 3, 4, 4};  // rows 3 and 4
  struct Case {
    int target;
    int destination;
  } cases[] = {
      {1, 1},   // above: up to the target
      {2, 2},   //
      {0, -1},  // the fixed row
      {3, -1},  // on the rows themselves
      {4, -1},  //
      {5, -1},  // the row after them: already there
      {6, 4},   // below: they end just above the target
      {9, 7},   //
  };
  for (const Case& c : cases) EXPECT_EQ(RowsDropDestination(selection, c.target, 1), c.destination) << c.target;
  EXPECT_TRUE(OwnRowsDropAccepted(1, 1, 5));
  EXPECT_TRUE(OwnRowsDropAccepted(4, 1, 5));
  EXPECT_FALSE(OwnRowsDropAccepted(0, 1, 5));
  EXPECT_FALSE(OwnRowsDropAccepted(5, 1, 5));
  EXPECT_FALSE(OwnRowsDropAccepted(-1, 1, 5));
}

TEST(EditGridDragDecisions, WhereTheDropLineGoes) {
  const TEditOptions2 line = goShowDragLine, into = goShowDragLine | goDragIntoDisplaysLine;
  struct Case {
    TEditOptions2 options;
    bool own;
    bool accepted;
    int target;
    int lineRow;
  } cases[] = {
      {line, true, true, 2, 2},
      {line, false, true, 2, -1},  // other sources only with goDragIntoDisplaysLine
      {into, false, true, 2, 2},
      {into, false, false, 2, -1},  // refused: no line
      {into, true, true, 0, -1},    // not on a data row
      {into, true, true, 5, -1},
      {goDragIntoDisplaysLine, false, true, 2, -1},
      {0, true, true, 2, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DropLineRow(c.options, c.own, c.accepted, c.target, 1, 5), c.lineRow)
        << c.options << " " << c.own << " " << c.accepted << " " << c.target;
  EXPECT_TRUE(ShowsDragOutline(goShowDragLine, true));
  EXPECT_FALSE(ShowsDragOutline(into, false));
  EXPECT_FALSE(ShowsDragOutline(goDragIntoDisplaysLine, true));
}

// --- What a drop of another grid's rows inserts

TEST(EditGridDrop, RowsOfAnotherGridKeepTheirColumnsAndAreUndoneInOneStep) {
  TEditGridModel grid(4, 3, 1, 1);  // 3 data columns, rows 1 and 2
  grid.SetCell(1, 1, "old");
  // Two rows of columns 2..4 of a wider grid: column 4 is beyond this grid.
  ASSERT_TRUE(grid.InsertCellRows({"a2", "a3", "a4", "b2", "b3", "b4"}, 3, 2, 1));
  ASSERT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.Cell(1, 1), "");
  EXPECT_EQ(grid.Cell(2, 1), "a2");
  EXPECT_EQ(grid.Cell(3, 1), "a3");
  EXPECT_EQ(grid.Cell(3, 2), "b3");
  EXPECT_EQ(grid.Cell(1, 3), "old");
  EXPECT_EQ(grid.Selection(), grid.WholeRowBlock(1, 2));
  grid.Undo();
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(1, 1), "old");
  EXPECT_FALSE(grid.CanUndo());
  grid.Redo();
  EXPECT_EQ(grid.Cell(2, 2), "b2");
  // A text meant for column 0 is left out too.
  ASSERT_TRUE(grid.InsertCellRows({"n", "x1"}, 2, 0, grid.RowCount()));
  EXPECT_EQ(grid.Cell(0, 5), "");
  EXPECT_EQ(grid.Cell(1, 5), "x1");
}

TEST(EditGridDrop, AFixedSizeGridRefusesRowsThatWouldPushFilledRowsOut) {
  platform::testing::RecordingMessageSink messages;
  TEditGridModel grid(4, 3, 1, 1);
  grid.SetRowCountFixed(true);
  grid.SetCell(1, 2, "kept");
  EXPECT_FALSE(grid.InsertCellRows({"a"}, 1, 1, 1));
  EXPECT_EQ(grid.Cell(1, 2), "kept");
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_FALSE(grid.InsertCellRows({}, 1, 1, 1));
  EXPECT_FALSE(grid.InsertCellRows({"a"}, 0, 1, 1));
}

// --- Grids in windows

// A grid whose drags between windows are played by the test instead of the window system.
class DragGrid : public TEditGrid {
 public:
  using TEditGrid::TEditGrid;
  // Plays the drag of `data`; returns what took the drop.
  std::function<QObject*(const QMimeData& data)> play;
  int drags = 0;

 protected:
  QObject* ExecDrag(QMimeData* data) override {
    const std::unique_ptr<QMimeData> owned(data);
    ++drags;
    return play ? play(*data) : nullptr;
  }
};

// What the window system sends a grid for a drag that enters it and moves to `point`; true when
// the grid takes a drop there.
bool DragTo(TCustomEditGrid& grid, const QMimeData& data, QPoint point) {
  QWidget* area = grid.viewport();
  QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &move);
  return move.isAccepted();
}

bool DropAt(TCustomEditGrid& grid, const QMimeData& data, QPoint point) {
  QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &drop);
  return drop.isAccepted();
}

void LeaveGrid(TCustomEditGrid& grid) {
  QDragLeaveEvent leave;
  QApplication::sendEvent(grid.viewport(), &leave);
}

// A drag from somewhere else: a list box's items.
std::unique_ptr<QMimeData> ListBoxItems() {
  auto data = std::make_unique<QMimeData>();
  data->setData(kListBoxDragMimeType, "0\n");
  return data;
}

class EditGridDrag : public ::testing::Test {
 protected:
  EditGridDrag() {
    form.resize(900, 400);
    for (TEditGrid* g : {static_cast<TEditGrid*>(grid = new DragGrid(&form)), other = new TEditGrid(&form)}) {
      g->SetColCount(4);
      g->SetDefaultRowHeight(20);
    }
    grid->setGeometry(10, 10, 320, 200);
    other->setGeometry(400, 10, 320, 200);
    form.show();
    QApplication::processEvents();
  }

  static void Fill(TCustomEditGrid& g, const Column& firstColumn) {
    g.SetRowCount(static_cast<int>(firstColumn.size()) + 1);
    for (size_t i = 0; i < firstColumn.size(); ++i) {
      g.SetCells(1, static_cast<int>(i) + 1, firstColumn[i]);
      g.SetCells(2, static_cast<int>(i) + 1, firstColumn[i] + "2");
    }
  }
  static Column ColumnOf(const TCustomEditGrid& g, int col) {
    Column cells;
    for (int row = g.FixedRows(); row < g.RowCount(); ++row) cells.push_back(g.Cells(col, row));
    return cells;
  }
  void Mouse(QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
    QWidget* area = grid->viewport();
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(point), QPointF(area->mapToGlobal(point)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  }
  // Presses on the numbers of the selected rows and moves out of the grid.
  void DragSelectionOut() {
    const QPoint start = grid->CellRect(0, grid->Selection().Top).center();
    Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    Mouse(QEvent::MouseMove, start + QPoint(0, 8), Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(grid->viewport()->width() + 30, start.y()), Qt::LeftButton);
  }

  QWidget form;
  DragGrid* grid = nullptr;
  TEditGrid* other = nullptr;
};

TEST_F(EditGridDrag, TheDataOfADragNamesTheGridAndItsRowsAndCarriesThemAsText) {
  Fill(*grid, {"a", "b", "c"});
  grid->SetSelection(grid->WholeRowBlock(2, 2));
  const std::unique_ptr<QMimeData> data(grid->RowsMimeData());
  EXPECT_EQ(data->text(), "TEditGrid100\rb\tb2\t\rc\tc2\t\r");
  const TDraggedRows rows = TCustomEditGrid::DraggedRows(data.get());
  EXPECT_EQ(rows.Grid, grid);
  EXPECT_EQ(rows.Block, grid->WholeRowBlock(2, 2));
  // The text pastes into any grid of the same kind.
  EXPECT_TRUE(other->EditModel().CanPasteText(platform::FromQString(data->text())));

  EXPECT_EQ(TCustomEditGrid::DraggedRows(nullptr).Grid, nullptr);
  EXPECT_EQ(TCustomEditGrid::DraggedRows(ListBoxItems().get()).Grid, nullptr);
  // From another program, or naming rows the grid does not have: no grid.
  const TRowDragData own = *DecodeRowDragData(data->data(kEditGridDragMimeType));
  QMimeData foreign;
  foreign.setData(kEditGridDragMimeType, EncodeRowDragData({own.ProcessId + 1, own.GridSerial, own.Block}));
  EXPECT_EQ(TCustomEditGrid::DraggedRows(&foreign).Grid, nullptr);
  foreign.setData(kEditGridDragMimeType, EncodeRowDragData({own.ProcessId, own.GridSerial, {1, 3, 3, 9}}));
  EXPECT_EQ(TCustomEditGrid::DraggedRows(&foreign).Grid, nullptr);
}

TEST_F(EditGridDrag, TheDataOfAGridThatHasGoneFindsNothing) {
  auto* gone = new TEditGrid(&form);
  const std::unique_ptr<QMimeData> data(gone->RowsMimeData());
  EXPECT_EQ(TCustomEditGrid::DraggedRows(data.get()).Grid, gone);
  delete gone;
  EXPECT_EQ(TCustomEditGrid::DraggedRows(data.get()).Grid, nullptr);
  // A grid made since has a serial number of its own.
  TEditGrid later(&form);
  EXPECT_EQ(TCustomEditGrid::DraggedRows(data.get()).Grid, nullptr);
}

TEST_F(EditGridDrag, RowsDraggedOutOfTheGridDropIntoAnotherGridAndAreUndoneThere) {
  grid->SetEditOptions2(goShowDragLine);
  Fill(*grid, {"a", "b", "c"});
  Fill(*other, {"x"});
  grid->SetSelection(grid->WholeRowBlock(2, 2));

  // The shopping list's way: rows of any editing grid but its own are appended.
  QObject* seenSource = nullptr;
  other->OnDragOver = [&](TCustomEditGrid& sender, QObject* source, int, int, TDragState, bool& accept) {
    seenSource = source;
    accept = source != &sender && qobject_cast<TCustomEditGrid*>(source);
  };
  other->OnDragDrop = [&](TCustomEditGrid& sender, QObject* source, int, int) {
    auto* from = qobject_cast<TCustomEditGrid*>(source);
    sender.DropRowsFrom(*from, from->Selection(), sender.RowCount());
  };
  bool lineWhileOut = true;
  grid->play = [&](const QMimeData& data) -> QObject* {
    lineWhileOut = grid->DragLineShown() || grid->DragOutlineShown();
    const QPoint point = other->CellRect(1, 1).center();
    if (!DragTo(*other, data, point) || !DropAt(*other, data, point)) return nullptr;
    return other;
  };
  QObject* ended = nullptr;
  grid->OnEndDrag = [&](TCustomEditGrid&, QObject* target, int, int) { ended = target; };

  DragSelectionOut();
  EXPECT_EQ(grid->drags, 1);
  EXPECT_FALSE(lineWhileOut);
  EXPECT_EQ(seenSource, grid);
  EXPECT_EQ(ended, other);
  EXPECT_FALSE(grid->DragBegun());
  EXPECT_EQ(ColumnOf(*other, 1), (Column{"x", "b", "c"}));
  EXPECT_EQ(ColumnOf(*other, 2), (Column{"x2", "b2", "c2"}));
  EXPECT_EQ(ColumnOf(*grid, 1), (Column{"a", "b", "c"}));  // the source keeps its rows
  other->Undo();
  EXPECT_EQ(ColumnOf(*other, 1), (Column{"x"}));
  EXPECT_FALSE(other->CanUndo());
}

TEST_F(EditGridDrag, TheGridsOwnRowsComingBackMoveThere) {
  Fill(*grid, {"a", "b", "c", "d"});
  grid->SetSelection(grid->WholeRowBlock(1, 1));
  bool took = false;
  grid->play = [&](const QMimeData& data) -> QObject* {
    const QPoint point = grid->CellRect(1, 4).center();
    took = DragTo(*grid, data, point) && DropAt(*grid, data, point);
    return took ? grid : nullptr;
  };
  DragSelectionOut();
  EXPECT_TRUE(took);
  EXPECT_EQ(ColumnOf(*grid, 1), (Column{"b", "c", "a", "d"}));
  grid->Undo();
  EXPECT_EQ(ColumnOf(*grid, 1), (Column{"a", "b", "c", "d"}));
}

TEST_F(EditGridDrag, WithoutATargetTheDragEndsWithNothingMoved) {
  Fill(*grid, {"a", "b"});
  grid->SetSelection(grid->WholeRowBlock(1, 1));
  int ends = 0;
  QObject* ended = grid;
  grid->OnEndDrag = [&](TCustomEditGrid&, QObject* target, int, int) {
    ++ends;
    ended = target;
  };
  DragSelectionOut();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(ended, nullptr);
  EXPECT_EQ(ColumnOf(*grid, 1), (Column{"a", "b"}));
  EXPECT_FALSE(grid->CanUndo());
  // The release after the drag changes nothing.
  Mouse(QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
  EXPECT_EQ(ends, 1);
}

TEST_F(EditGridDrag, OtherDragsShowTheDropLineOnlyWithDragIntoDisplaysLine) {
  Fill(*other, {"x", "y", "z"});
  const std::unique_ptr<QMimeData> items = ListBoxItems();
  const QPoint row2 = other->CellRect(1, 2).center();

  // No OnDragOver: the grid does not take other drags.
  other->SetEditOptions2(goShowDragLine | goDragIntoDisplaysLine);
  EXPECT_FALSE(DragTo(*other, *items, row2));
  EXPECT_FALSE(other->DragLineShown());
  LeaveGrid(*other);

  std::vector<TDragState> states;
  bool take = true;
  other->OnDragOver = [&](TCustomEditGrid&, QObject*, int, int, TDragState state, bool& accept) {
    states.push_back(state);
    accept = take;
  };
  other->SetEditOptions2(goShowDragLine);
  EXPECT_TRUE(DragTo(*other, *items, row2));
  EXPECT_FALSE(other->DragLineShown());
  LeaveGrid(*other);

  other->SetEditOptions2(goShowDragLine | goDragIntoDisplaysLine);
  states.clear();
  EXPECT_TRUE(DragTo(*other, *items, row2));
  EXPECT_EQ(other->DragLineRow(), 2);
  EXPECT_FALSE(other->DragOutlineShown());
  LeaveGrid(*other);
  EXPECT_FALSE(other->DragLineShown());
  EXPECT_EQ(states, (std::vector<TDragState>{dsDragEnter, dsDragMove, dsDragLeave}));

  // Refused: no line, and a drop does not reach OnDragDrop.
  int drops = 0;
  other->OnDragDrop = [&](TCustomEditGrid&, QObject*, int, int) { ++drops; };
  take = false;
  EXPECT_FALSE(DragTo(*other, *items, row2));
  EXPECT_FALSE(other->DragLineShown());
  EXPECT_FALSE(DropAt(*other, *items, row2));
  EXPECT_EQ(drops, 0);
  take = true;
  EXPECT_TRUE(DragTo(*other, *items, row2));
  EXPECT_TRUE(DropAt(*other, *items, row2));
  EXPECT_EQ(drops, 1);
  EXPECT_FALSE(other->DragLineShown());
  EXPECT_EQ(ColumnOf(*other, 1), (Column{"x", "y", "z"}));  // the form decides what a drop adds
}

TEST_F(EditGridDrag, DragsOverTheCellEditorGoToTheEditorsEvents) {
  Fill(*other, {"x", "y"});
  other->SetRow(2);
  other->SetCol(1);
  other->ShowEditor();
  ASSERT_TRUE(other->EditorShowing());
  QLineEdit* editor = other->InplaceEditor();
  const QPoint onEditor = editor->geometry().center();
  QMimeData text;
  text.setText("dropped");

  // Without the editor's events the grid takes the place as its cell.
  int gridOvers = 0;
  other->OnDragOver = [&](TCustomEditGrid&, QObject*, int, int, TDragState, bool& accept) {
    ++gridOvers;
    accept = true;
  };
  EXPECT_TRUE(DragTo(*other, text, onEditor));
  EXPECT_GT(gridOvers, 0);
  LeaveGrid(*other);

  std::vector<QPoint> editorPoints;
  int editorDrops = 0;
  other->OnEditDragOver = [&](TCustomEditGrid&, QObject*, int x, int y, TDragState state, bool& accept) {
    if (state != dsDragLeave) editorPoints.push_back({x, y});
    accept = true;
  };
  other->OnEditDragDrop = [&](TCustomEditGrid&, QObject*, int, int) { ++editorDrops; };
  int gridDrops = 0;
  other->OnDragDrop = [&](TCustomEditGrid&, QObject*, int, int) { ++gridDrops; };
  gridOvers = 0;
  EXPECT_TRUE(DragTo(*other, text, onEditor));
  EXPECT_EQ(gridOvers, 0);
  ASSERT_FALSE(editorPoints.empty());
  EXPECT_EQ(editorPoints.back(), editor->mapFrom(other->viewport(), onEditor));
  EXPECT_TRUE(DropAt(*other, text, onEditor));
  EXPECT_EQ(editorDrops, 1);
  EXPECT_EQ(gridDrops, 0);
  // The edit takes no dropped text itself.
  EXPECT_EQ(editor->text(), "y");
  EXPECT_FALSE(editor->acceptDrops());
}

TEST_F(EditGridDrag, OwnRowsOverTheEditorAreTheEditorsWhileItsEventsAreSet) {
  grid->SetEditOptions2(goShowDragLine);
  Fill(*grid, {"a", "b", "c", "d"});
  grid->SetRow(4);
  grid->SetCol(1);
  grid->ShowEditor();
  ASSERT_TRUE(grid->EditorShowing());
  int editorDrops = 0;
  grid->OnEditDragOver = [](TCustomEditGrid&, QObject*, int, int, TDragState, bool& accept) { accept = true; };
  grid->OnEditDragDrop = [&](TCustomEditGrid&, QObject*, int, int) { ++editorDrops; };
  grid->SetSelection(grid->WholeRowBlock(1, 1));
  const QPoint start = grid->CellRect(0, 1).center();
  Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  Mouse(QEvent::MouseMove, start + QPoint(0, 8), Qt::LeftButton);
  Mouse(QEvent::MouseMove, grid->CellRect(2, 3).center(), Qt::LeftButton);
  EXPECT_EQ(grid->DragLineRow(), 3);
  // Onto the editor: the grid's marks go.
  const QPoint onEditor = grid->InplaceEditor()->geometry().center();
  Mouse(QEvent::MouseMove, onEditor, Qt::LeftButton);
  EXPECT_FALSE(grid->DragLineShown());
  EXPECT_FALSE(grid->DragOutlineShown());
  Mouse(QEvent::MouseButtonRelease, onEditor, Qt::NoButton);
  EXPECT_EQ(editorDrops, 1);
  EXPECT_EQ(ColumnOf(*grid, 1), (Column{"a", "b", "c", "d"}));
}

// The window system's own drag: on the offscreen platform it ends at once without a drop.
TEST(EditGridWindowDrag, ARealDragBetweenWindowsEndsCleanly) {
  QWidget form;
  form.resize(400, 300);
  auto* grid = new TEditGrid(&form);
  grid->setGeometry(0, 0, 300, 200);
  grid->SetEditOptions2(goShowDragLine);
  form.show();
  QApplication::processEvents();
  grid->SetSelection(grid->WholeRowBlock(1, 1));
  int ends = 0;
  grid->OnEndDrag = [&](TCustomEditGrid&, QObject*, int, int) { ++ends; };
  grid->DragRowsOut();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(grid->DragLineShown());
  EXPECT_FALSE(grid->DragOutlineShown());
}

}  // namespace
}  // namespace kb::controls
