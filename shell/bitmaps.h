#pragma once
// The small pictures lists draw beside their items (drawn by shell/art/listart.cpp and built
// into the program): loaded by name, with their magenta background made transparent.
#include <QPixmap>
#include <string_view>

namespace kb::shell {

// "BSM_CBK", "BSM_MEALPLAN", "BSM_MENU", "BSM_SL", "BSM_OTHERS", "B1" ... "B8"; a null pixmap
// for a name the program does not hold.
QPixmap LoadListBitmap(std::string_view name);

// Draws `bitmap` at (left, top) and returns its width (0 for a null pixmap).
int DrawListBitmap(QPainter& canvas, int left, int top, const QPixmap& bitmap);

}  // namespace kb::shell
