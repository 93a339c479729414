/*
 * Draws a caption turned about the centre of a square control. SetAngle keeps the cosine and sine
 * ready; paintEvent measures the caption, gets its origin and box from RotatedTextGeometry, fills
 * the box unless the label is transparent, and draws the text over it. The square takes its side
 * from text and font at paint time.
 */
#include "controls/rotatel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace kb::controls {
namespace {

int Round(double value) { return static_cast<int>(std::lround(value)); }

// centre + along × (cos, -sin) + across × (sin, cos), each term rounded on its own.
QPoint FromCentre(int cx, int cy, double along, double across, double cosine, double sine) {
  return {cx + Round(along * cosine) + Round(across * sine), cy - Round(along * sine) + Round(across * cosine)};
}

}  // namespace

// At 90 degrees a 40 x 10 text gets the origin (cx - 5, cy + 20): it starts below the centre and
// runs upwards.
TRotatedText RotatedTextGeometry(int cx, int cy, int w, int h, double cosine, double sine) {
  TRotatedText result;
  result.origin = {cx - Round(w / 2.0 * cosine) - Round(h / 2.0 * sine),
                   cy + Round(w / 2.0 * sine) - Round(h / 2.0 * cosine)};
  // Half of 7 and 5 goes to each side. The corners follow one another round the box, so the
  // polygon's edges do not cross.
  const double halfWidth = (w + 7) / 2.0;
  const double halfHeight = (h + 5) / 2.0;
  result.box = {FromCentre(cx, cy, -halfWidth, -halfHeight, cosine, sine),
                FromCentre(cx, cy, halfWidth, -halfHeight, cosine, sine),
                FromCentre(cx, cy, halfWidth, halfHeight, cosine, sine),
                FromCentre(cx, cy, -halfWidth, halfHeight, cosine, sine)};
  return result;
}

TRotateLabel::TRotateLabel(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

void TRotateLabel::SetAngle(int angle) {
  if (angle == FAngle) return;
  FAngle = angle;
  FCos = std::cos(angle * FDegToRad);
  FSin = std::sin(angle * FDegToRad);
  update();
}

void TRotateLabel::SetTransparent(bool transparent) {
  if (transparent == FTransparent) return;
  FTransparent = transparent;
  update();
}

void TRotateLabel::SetColor(const QColor& color) {
  FColor = color;
  update();
}

int TRotateLabel::SquareSide() const { return QFontMetrics(font()).horizontalAdvance(text() + "   "); }

QSize TRotateLabel::sizeHint() const { return {SquareSide(), SquareSide()}; }

void TRotateLabel::paintEvent(QPaintEvent*) {
  const int side = SquareSide();
  // The test ends the cycle of resize and repaint. The centre comes from side, not width(), so it
  // fits the new size.
  if (width() != side || height() != side) resize(side, side);
  const int cx = side / 2;
  const int cy = side / 2;

  QPainter canvas(this);
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.setFont(font());
  const QFontMetrics metrics(font());
  const int w = metrics.horizontalAdvance(text());
  const int h = metrics.height();
  const TRotatedText geometry = RotatedTextGeometry(cx, cy, w, h, FCos, FSin);

  if (!FTransparent) {
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(FColor);
    canvas.drawPolygon(QPolygon(QList<QPoint>(geometry.box.begin(), geometry.box.end())));
  }
  canvas.setPen(palette().color(QPalette::WindowText));
  canvas.translate(geometry.origin);
  // QPainter turns clockwise for positive angles, hence the minus. Translating first makes the
  // origin the pivot.
  canvas.rotate(-FAngle);
  // drawText expects the baseline, which lies one ascent below the cell's top.
  canvas.drawText(0, metrics.ascent(), text());
}

}  // namespace kb::controls
