#pragma once
// Row drags of the editing grid: the data a drag of a grid's rows carries, and the decisions the
// grid takes while rows or other things are dragged over it (which drops it takes, where its
// drop line goes, where dropped rows go).
//
// A drag of a grid's rows carries two formats. As text/plain the rows are the grid's clipboard
// text (egridclip.h), so any target can read them. As kEditGridDragMimeType they name the grid
// and its rows, ASCII decimal, each line ended by LF:
//
//   line  meaning
//   1     process id of the program that drags
//   2     serial number of the dragging grid in that program (TCustomEditGrid::DraggedRows finds
//         the grid by it; a grid that has gone is not found)
//   3     left, top, right and bottom of the dragged block, one blank between them
//
// The data can come from another program: it is read defensively and names a grid only when it
// comes from this process.
#include <QByteArray>
#include <optional>

#include "controls/egrid.h"

namespace kb::controls {

inline constexpr char kEditGridDragMimeType[] = "application/x-kettlebard-editgrid-rows";

struct TRowDragData {
  qint64 ProcessId = 0;
  quint64 GridSerial = 0;
  TGridRect Block;
  friend bool operator==(const TRowDragData&, const TRowDragData&) = default;
};

QByteArray EncodeRowDragData(const TRowDragData& data);
// Nothing for anything but three lines of numbers with a block whose ends are in order.
std::optional<TRowDragData> DecodeRowDragData(const QByteArray& bytes);

// A drop of the grid's own rows is taken on any of its data rows.
bool OwnRowsDropAccepted(int targetRow, int fixedRows, int rowCount);
// Where the selected rows start after they were dropped on targetRow: a target above them takes
// them up to it; a target below the row after them takes them down so that they end just above
// it; anywhere else they stay (-1).
int RowsDropDestination(const TGridRect& selection, int targetRow, int fixedRows);
// The row the drop line marks, -1 for none: with goShowDragLine (and, for drags that are not the
// grid's own rows, goDragIntoDisplaysLine) the data row under the pointer while a drop is taken.
int DropLineRow(TEditOptions2 options, bool ownRows, bool accepted, int targetRow, int fixedRows, int rowCount);
// The outline of the dragged rows follows the pointer for the grid's own rows with goShowDragLine.
bool ShowsDragOutline(TEditOptions2 options, bool ownRows);

}  // namespace kb::controls
