/*
 * Reads a named picture from the program's built-in resources, masks out its magenta pixels and
 * paints it beside a list item. A missing picture gives a null pixmap, which draws nothing and
 * takes no width.
 */
#include "bitmaps.h"

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace kb::shell {

QPixmap LoadListBitmap(std::string_view name) {
  const QString path =
      QStringLiteral(":/bitmaps/%1.png").arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  QImage image(path);
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(pixmap.createMaskFromColor(QColor(0xFF, 0x00, 0xFF), Qt::MaskInColor));
  return pixmap;
}

int DrawListBitmap(QPainter& canvas, int left, int top, const QPixmap& bitmap) {
  if (bitmap.isNull()) return 0;
  canvas.drawPixmap(left, top, bitmap);
  return bitmap.width();
}

}  // namespace kb::shell
