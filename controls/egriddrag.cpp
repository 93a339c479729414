/*
 * Converts the data of a row drag to bytes and back, and works out drop decisions from plain row
 * numbers without keeping any state. Decoding consumes the text from the front, number by number,
 * so the encoder's field order and separators must match it exactly. Row results use -1 for no
 * row.
 */
#include "controls/egriddrag.h"

#include <charconv>
#include <string_view>

namespace kb::controls {
namespace {

// One decimal number and the blank or LF after it; false on anything else.
template <class Number>
bool ReadNumber(std::string_view& text, char end, Number& number) {
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars skips no blanks and reports overflow as an error; a number that runs to the end of
  // the text fails too, because its separator is needed.
  if (error != std::errc() || stop == text.data() || stop == text.data() + text.size() || *stop != end) return false;
  text.remove_prefix(static_cast<size_t>(stop - text.data()) + 1);
  return true;
}

}  // namespace

QByteArray EncodeRowDragData(const TRowDragData& data) {
  QByteArray bytes;
  bytes += QByteArray::number(data.ProcessId) + '\n';
  bytes += QByteArray::number(data.GridSerial) + '\n';
  bytes += QByteArray::number(data.Block.Left) + ' ' + QByteArray::number(data.Block.Top) + ' ' +
           QByteArray::number(data.Block.Right) + ' ' + QByteArray::number(data.Block.Bottom) + '\n';
  return bytes;
}

std::optional<TRowDragData> DecodeRowDragData(const QByteArray& bytes) {
  std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
  TRowDragData data;
  TGridRect& block = data.Block;
  if (!ReadNumber(text, '\n', data.ProcessId) || !ReadNumber(text, '\n', data.GridSerial) ||
      !ReadNumber(text, ' ', block.Left) || !ReadNumber(text, ' ', block.Top) || !ReadNumber(text, ' ', block.Right) ||
      !ReadNumber(text, '\n', block.Bottom) || !text.empty())
    return std::nullopt;
  // Signed numbers may parse as negative, so the ends are checked here.
  if (block.Left < 0 || block.Top < 0 || block.Left > block.Right || block.Top > block.Bottom) return std::nullopt;
  return data;
}

bool OwnRowsDropAccepted(int targetRow, int fixedRows, int rowCount) {
  return targetRow >= fixedRows && targetRow < rowCount;
}

int RowsDropDestination(const TGridRect& selection, int targetRow, int fixedRows) {
  if (targetRow >= fixedRows && targetRow < selection.Top) return targetRow;
  // Rows 3 to 5 dropped on row 8 start at 8 - 3 = 5 and end at 7; dropped on row 6 they already
  // end just above it and stay.
  if (targetRow > selection.Bottom + 1) return targetRow - selection.RowCount();
  return -1;
}

int DropLineRow(TEditOptions2 options, bool ownRows, bool accepted, int targetRow, int fixedRows, int rowCount) {
  if (!(options & goShowDragLine) || (!ownRows && !(options & goDragIntoDisplaysLine))) return -1;
  return accepted && targetRow >= fixedRows && targetRow < rowCount ? targetRow : -1;
}

bool ShowsDragOutline(TEditOptions2 options, bool ownRows) { return ownRows && (options & goShowDragLine); }

}  // namespace kb::controls
