/*
 * Writes a block of grid cells as header-led text and splits such text back into cell strings,
 * both under the same byte limit.
 */
#include "controls/egridclip.h"

namespace kb::controls {

std::string GridTextOf(std::string_view header, const TGridModel& grid, const TGridRect& block) {
  constexpr size_t kLongest = kGridTextSize - 1;  // room for the terminating zero
  std::string text(header.substr(0, kLongest));
  for (int row = block.Top; row <= block.Bottom; ++row)
    for (int col = block.Left; col <= block.Right; ++col) {
      const std::string& cell = grid.Cell(col, row);
      // The extra 1 is the separator: with 32760 bytes written a 5-byte cell still fits (32766), a
      // 6-byte one ends the copy.
      if (text.size() + cell.size() + 1 > kLongest) return text;
      text += cell;
      text += col == block.Right ? '\r' : '\t';
    }
  return text;
}

std::optional<std::vector<std::string>> GridTextCells(std::string_view text, std::string_view header) {
  const size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  // Taken before the trim, which hides that anything was lost.
  const bool cutShort = text.size() > kGridTextSize - 1;
  text = text.substr(0, kGridTextSize - 1);
  if (header.empty()) return std::nullopt;
  const size_t found = text.find(header);
  if (found == std::string_view::npos) return std::nullopt;

  std::vector<std::string> cells;
  size_t start = found + header.size();
  while (start < text.size()) {
    size_t end = text.find_first_of("\t\r", start);
    if (end == std::string_view::npos) {
      // A run cut off by the read limit is not a whole cell.
      if (!cutShort) cells.emplace_back(text.substr(start, kGridCellLength));
      break;
    }
    // An overlong cell loses its tail; start still jumps past the separator, so the rest does not
    // become another cell.
    cells.emplace_back(text.substr(start, std::min(end - start, kGridCellLength)));
    start = end + 1;
  }
  return cells;
}

}  // namespace kb::controls
