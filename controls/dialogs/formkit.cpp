/*
 * Small helpers that carry stored form measures and Windows texts over to Qt. The dialogs call
 * them while building themselves, and CentreOnScreen must come after the size is set because it
 * reads it.
 */
#include "formkit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "base/compare.h"
#include "platform/qt/qtext.h"

namespace kb::controls {

QFont FormFont(std::string_view face, int height, bool bold) {
  QFont font(platform::ToQString(SameText(face, "MS Sans Serif") ? std::string_view("Arial") : face));
  // The sign picks the unit: -11 gives 11 pixels and 8 gives 8 points. Zero sets no size and keeps
  // Qt's default.
  if (height < 0)
    font.setPixelSize(-height);
  else if (height > 0)
    font.setPointSize(height);
  font.setBold(bold);
  return font;
}

void PlaceControl(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, width, height);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  // The palette is copied, changed in one role and set again, so the widget's other colours stay.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  // With no screen at all the window stays where it is.
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // The area's own origin is added because it need not be 0, as on a second screen or beside a
  // task bar. A 301 pixel window on an area 1920 wide from 0 goes to (1920 - 301) / 2 = 809.
  window->move(area.left() + (area.width() - window->width()) / 2, area.top() + (area.height() - window->height()) / 2);
}

QString DisplayText(std::string_view cp1252) {
  QString text = platform::ToQString(cp1252);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace kb::controls
