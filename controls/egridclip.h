#pragma once
// Rows of an editing grid as clipboard text.
//
//   the grid's header line          e.g. "TEditGrid100" followed by CR
//   per row of the copied block     its cells, TAB between them, CR after the last
//
// No LF anywhere. The text with its terminating zero fits kGridTextSize bytes; a longer copy
// is cut after the last whole cell that fits. A paste is taken only when the grid's own header
// occurs in the text, and reads on from just after it: every run up to a TAB, a CR or the end
// is one cell (the row structure is not kept), and a separator at the very end starts no
// further cell. Clipboard text is outside input: only its first kGridTextSize - 1 bytes, up to
// a zero byte, are read, and a cell is cut to 255 characters.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/strgridmodel.h"

namespace kb::controls {

inline constexpr size_t kGridTextSize = 32767;
inline constexpr size_t kGridCellLength = 255;

// The header, then the cells of `block` row by row.
std::string GridTextOf(std::string_view header, const TGridModel& grid, const TGridRect& block);

// The cell texts after the header; nothing when the header does not occur (an empty header
// never does).
std::optional<std::vector<std::string>> GridTextCells(std::string_view text, std::string_view header);

}  // namespace kb::controls
