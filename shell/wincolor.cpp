#include "wincolor.h"

#include <QPalette>

namespace kb::shell {

QColor ToQColor(int32_t color) {
  if (color == kSystemWindowColor) return QPalette().color(QPalette::Base);
  const auto value = static_cast<uint32_t>(color);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace kb::shell
