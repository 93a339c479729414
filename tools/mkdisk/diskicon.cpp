/*
 * Paints a kettle back to front in fixed 64-unit coordinates, scaled to the requested size, and
 * saves it as PNG.
 */
#include "tools/mkdisk/diskicon.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace kb::tools {

bool WriteDiskIcon(const std::filesystem::path& file, int side) {
  QImage icon(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the background must be cleared first.
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  // Pen widths scale too: at side 128 the factor is 2 and the 2.5 outline becomes 5 pixels.
  p.scale(side / 64.0, side / 64.0);
  const QColor body(0, 0, 160);
  const QPen outline(QColor(0, 0, 64), 2.5);

  // Handle, spout, body and lid, then the shine.
  p.setPen(QPen(QColor(0, 0, 64), 5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: this arc runs from
  // 20 to 160 degrees.
  p.drawArc(QRectF(18, 6, 28, 30), 20 * 16, 140 * 16);
  QPainterPath spout;
  spout.moveTo(48, 36);
  spout.lineTo(61, 24);
  spout.lineTo(62, 28);
  spout.lineTo(52, 46);
  spout.closeSubpath();
  p.setPen(outline);
  p.setBrush(body);
  p.drawPath(spout);
  QPainterPath pot;
  pot.moveTo(14, 58);
  pot.cubicTo(4, 58, 6, 26, 22, 22);
  pot.lineTo(42, 22);
  pot.cubicTo(58, 26, 60, 58, 50, 58);
  pot.closeSubpath();
  p.drawPath(pot);
  p.setBrush(QColor(200, 0, 0));
  p.drawEllipse(QRectF(27, 14, 10, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 150));
  p.drawEllipse(QRectF(15, 30, 7, 16));
  p.end();
  return icon.save(QString::fromStdString(file.string()), "PNG");
}

}  // namespace kb::tools
