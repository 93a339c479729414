#pragma once
// Window colours as the program keeps them: 32-bit values with red in the low byte, then green,
// then blue, as stored in a cookbook's header and in the custom colours; and the one value that
// stands for the system's window colour.
#include <QColor>
#include <cstdint>

namespace kb::shell {

// The system's window colour (the colour of a window that has none of its own).
inline constexpr int32_t kSystemWindowColor = static_cast<int32_t>(0x80000005u);

// The nearest colour this screen shows: every colour of a true-colour screen, so only the bits
// beyond the 24 of the colour go (-1 becomes white). The system colour stays itself.
constexpr int32_t NearestScreenColor(int32_t color) {
  return color == kSystemWindowColor ? color : static_cast<int32_t>(static_cast<uint32_t>(color) & 0x00FFFFFFu);
}

// The colour to paint with; the system colour is the palette's base colour.
QColor ToQColor(int32_t color);
// The colour as the program keeps it.
int32_t FromQColor(const QColor& color);

}  // namespace kb::shell
