#pragma once
// What every stored form of the program repeats: fonts given by face and Windows height,
// controls placed at x, y, width, height in client pixels, and centring on the screen.
#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

class QWidget;

namespace kb::controls {

// The font of a form or control. A negative height is the character height in pixels (-11),
// a positive one a size in points (8). "MS Sans Serif" is a bitmap face this system lacks; it
// becomes Arial, whose metrics it was drawn to.
QFont FormFont(std::string_view face, int height, bool bold = false);

void PlaceControl(QWidget* control, int left, int top, int width, int height);

// The colour a form's or control's text is drawn in.
void SetTextColour(QWidget* widget, const QColor& colour);

// Centres a top-level window on the screen it will show on.
void CentreOnScreen(QWidget* window);

// A Windows-1252 text with "\r\n" line breaks as Qt shows it.
QString DisplayText(std::string_view cp1252);

}  // namespace kb::controls
