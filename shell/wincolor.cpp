/*
 * Converts between the program's packed colours and QColor; alpha is not carried.
 */
#include "wincolor.h"

#include <QPalette>

namespace kb::shell {

QColor ToQColor(int32_t color) {
  if (color == kSystemWindowColor) return QPalette().color(QPalette::Base);
  const auto value = static_cast<uint32_t>(color);
  // For example, 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// The system colour doesn't survive a round trip: it returns as the palette's plain RGB value.
int32_t FromQColor(const QColor& color) {
  return static_cast<int32_t>(static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
                              static_cast<uint32_t>(color.blue()) << 16);
}

}  // namespace kb::shell
