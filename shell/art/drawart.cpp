// Draws the program's built-in pictures at build time: the three about pictures (380 x 280),
// the speed-button glyphs (20 x 20) and the list pictures (shell/art/listart.h), as PNG files
// into the folder given on the command line, from where the resource compiler takes them into
// the program.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>
#include <functional>
#include <vector>

#include "shell/art/listart.h"

namespace {

// The pictures below place their parts by literal coordinates measured against this 380 x 280
// area. Changing a size here alters the background and the centred text but leaves the bands and
// drawings where they are.
constexpr int kAboutWidth = 380;
constexpr int kAboutHeight = 280;
// The glyph painters use literal coordinates on a grid of this size, so a larger value would leave
// an empty margin at the right and the bottom instead of enlarging the pictures.
constexpr int kGlyphSize = 20;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kCopper(0xB8, 0x64, 0x2C);
const QColor kCopperLight(0xE8, 0xA8, 0x6C);
const QColor kCream(0xFB, 0xF4, 0xE4);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kTomato(0xC8, 0x32, 0x28);
const QColor kLeaf(0x3C, 0x8C, 0x3C);
const QColor kPaper(0xFF, 0xFF, 0xF8);
const QColor kNavy(0x20, 0x38, 0x78);
const QColor kGold(0xE0, 0xB0, 0x20);

// The size is set in pixels, not points, so the text does not depend on the resolution the build
// machine reports. Where the family is not installed, Qt substitutes another font and the letters'
// widths change.
QFont Face(const char* family, int pixels, bool bold = false, bool italic = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// A copper kettle with its handle and spout, standing on `base`, `size` wide.
void DrawKettle(QPainter& p, QPointF base, qreal size) {
  const qreal w = size;
  const qreal h = size * 0.78;
  // `base` is the middle of the bottom edge, and the outlines are placed by fractions of this box.
  // With base (150, 226) and size 110 the height is 85.8, so the box runs from x 95 to 205 and
  // from y 140.2 to 226; spout, handle and steam reach beyond it.
  const QRectF body(base.x() - w / 2, base.y() - h, w, h);
  // The highlight sits above and to the left of the middle. The gradient is fixed in picture
  // coordinates, so spout and body share one light, and the spout's tip, more than 0.7 w away,
  // takes the darkest shade.
  QRadialGradient shine(body.center() + QPointF(-w * 0.18, -h * 0.2), w * 0.7);
  shine.setColorAt(0, kCopperLight);
  shine.setColorAt(1, kCopper.darker(130));
  QPainterPath spout;
  spout.moveTo(body.right() - w * 0.08, body.bottom() - h * 0.45);
  spout.cubicTo(body.right() + w * 0.12, body.bottom() - h * 0.5, body.right() + w * 0.2, body.top() + h * 0.1,
                body.right() + w * 0.3, body.top() + h * 0.02);
  spout.lineTo(body.right() + w * 0.33, body.top() + h * 0.1);
  spout.cubicTo(body.right() + w * 0.22, body.top() + h * 0.3, body.right() + w * 0.12, body.bottom() - h * 0.2,
                body.right() - w * 0.06, body.bottom() - h * 0.22);
  spout.closeSubpath();
  p.setPen(QPen(kCopper.darker(180), 1.5));
  p.setBrush(shine);
  // The spout goes down before the body because its root starts inside the body's outline; the
  // body painted next hides the join.
  p.drawPath(spout);
  QPainterPath shape;
  shape.moveTo(body.left() + w * 0.05, body.bottom());
  shape.cubicTo(body.left() - w * 0.08, body.top() + h * 0.35, body.left() + w * 0.18, body.top() + h * 0.05,
                body.center().x(), body.top() + h * 0.05);
  shape.cubicTo(body.right() - w * 0.18, body.top() + h * 0.05, body.right() + w * 0.08, body.top() + h * 0.35,
                body.right() - w * 0.05, body.bottom());
  shape.closeSubpath();
  p.drawPath(shape);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kInk, size * 0.06, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. This arc
  // runs from 20 to 160 degrees and so stands evenly over the body.
  p.drawArc(QRectF(body.left() + w * 0.2, body.top() - h * 0.45, w * 0.6, h * 0.9), 20 * 16, 140 * 16);
  p.setPen(QPen(kCopper.darker(180), 1.5));
  p.setBrush(kCopper.darker(120));
  // The knob's centre lies at 0.03 h and the body's upper edge at 0.05 h, so the knob has to
  // follow the body to cover that edge.
  p.drawEllipse(QPointF(body.center().x(), body.top() + h * 0.03), w * 0.06, h * 0.05);
  // Steam.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 200), size * 0.035, Qt::SolidLine, Qt::RoundCap));
  // Each wisp starts 0.06 w further right and 0.04 h higher than the one before it, the first just
  // above the spout's tip.
  for (int i = 0; i < 3; ++i) {
    QPainterPath steam;
    const QPointF start(body.right() + w * 0.32 + i * w * 0.06, body.top() - h * 0.02 - i * h * 0.04);
    steam.moveTo(start);
    steam.cubicTo(start + QPointF(w * 0.12, -h * 0.12), start + QPointF(-w * 0.06, -h * 0.25),
                  start + QPointF(w * 0.06, -h * 0.38));
    p.drawPath(steam);
  }
}

// `r` is half the width; the fruit is flattened to 0.85 r vertically. The painter is left with the
// leaf brush and a dark green pen, so a caller that draws on has to set its own.
void DrawTomato(QPainter& p, QPointF centre, qreal r) {
  QRadialGradient g(centre + QPointF(-r * 0.3, -r * 0.3), r * 1.3);
  g.setColorAt(0, kTomato.lighter(150));
  g.setColorAt(1, kTomato.darker(120));
  p.setPen(QPen(kTomato.darker(170), 1));
  p.setBrush(g);
  p.drawEllipse(centre, r, r * 0.85);
  p.setBrush(kLeaf);
  p.setPen(QPen(kLeaf.darker(150), 1));
  // Five sepals at steps of 72 degrees make a full turn round a point 0.78 r above the centre,
  // just below the fruit's top at 0.85 r. Saving and restoring inside the loop keeps the shifts
  // and turns from adding up.
  for (int i = 0; i < 5; ++i) {
    p.save();
    p.translate(centre + QPointF(0, -r * 0.78));
    p.rotate(i * 72.0);
    p.drawEllipse(QPointF(0, -r * 0.18), r * 0.08, r * 0.2);
    p.restore();
  }
}

// The leaf is laid out along the x axis with its stem at the origin, then moved to `at` and
// turned. As y grows downwards, positive angles turn clockwise, and -30 points up to the right.
// The caller's pen, brush and coordinates come back unchanged.
void DrawLeaf(QPainter& p, QPointF at, qreal length, qreal angle) {
  p.save();
  p.translate(at);
  p.rotate(angle);
  QPainterPath leaf;
  leaf.moveTo(0, 0);
  // A quadratic curve reaches half the height of its control point, so the leaf is 0.3 of its
  // length across at the middle: 12 for a length of 40.
  leaf.quadTo(length * 0.5, -length * 0.3, length, 0);
  leaf.quadTo(length * 0.5, length * 0.3, 0, 0);
  p.setPen(QPen(kLeaf.darker(160), 1));
  p.setBrush(kLeaf);
  p.drawPath(leaf);
  p.drawLine(QPointF(0, 0), QPointF(length * 0.9, 0));
  p.restore();
}

// A light band the transparent labels are read against.
void LabelBand(QPainter& p, const QRectF& band) {
  // The pen and the translucent brush set here stay on the painter after the return.
  p.setPen(QPen(QColor(0, 0, 0, 60), 1));
  p.setBrush(QColor(255, 255, 255, 220));
  p.drawRoundedRect(band, 4, 4);
}

// The text is drawn twice: first as a faint shadow 2 pixels to the right and down, then in its
// colour, so that the coloured letters lie on top. Font and colour stay set on the painter.
void Title(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour,
           Qt::Alignment alignment = Qt::AlignCenter) {
  p.setFont(font);
  p.setPen(QColor(0, 0, 0, 70));
  p.drawText(box.translated(2, 2), alignment, text);
  p.setPen(colour);
  p.drawText(box, alignment, text);
}

// The format carries no alpha, so the pictures are saved opaque. The pixels of a new QImage are
// undefined until they are filled.
QImage NewImage(int width, int height, const QColor& fill) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// Works from back to front: ground, cloth, text and label band, then kettle, fruit and leaves.
// Each step paints over the earlier ones, so the order decides what stays visible.
QImage StandardAbout() {
  QImage image = NewImage(kAboutWidth, kAboutHeight, kCream);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kAboutHeight);
  sky.setColorAt(0, kCream);
  sky.setColorAt(1, QColor(0xF0, 0xDC, 0xB8));
  p.fillRect(image.rect(), sky);
  // Checked table cloth along the bottom.
  for (int x = 0; x < kAboutWidth; x += 20)
    for (int y = 200; y < kAboutHeight; y += 20)
      p.fillRect(x, y, 20, 20, ((x + y) / 20) % 2 ? QColor(0xC8, 0x40, 0x40) : QColor(0xFA, 0xF0, 0xF0));
  p.fillRect(0, 248, kAboutWidth, 32, QColor(255, 255, 255, 200));
  Title(p, QRectF(0, 10, kAboutWidth, 54), QStringLiteral("Kettlebard"), Face("Liberation Serif", 46, true, true),
        kCopper.darker(140));
  Title(p, QRectF(0, 60, kAboutWidth, 22), QStringLiteral("The Kitchen Recipe Manager"),
        Face("Liberation Sans", 15, true), kTeal.darker(130));
  LabelBand(p, QRectF(40, 87, 300, 22));
  DrawKettle(p, QPointF(150, 226), 110);
  DrawTomato(p, QPointF(262, 214), 24);
  DrawTomato(p, QPointF(300, 222), 18);
  DrawLeaf(p, QPointF(70, 222), 40, -30);
  DrawLeaf(p, QPointF(72, 224), 34, -75);
  p.setPen(QPen(kInk, 1));
  p.setFont(Face("Liberation Sans", 10));
  // The box ends 8 pixels before the picture does, which gives the right-aligned text its margin.
  p.drawText(QRectF(0, 262, kAboutWidth - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Copyright \u00A9 Kettlebard"));
  return image;
}

// The ground shades from corner to corner, and both titles start at x 14 instead of being centred,
// which leaves room at the upper right for a label band.
QImage LeanTableAbout() {
  QImage image = NewImage(kAboutWidth, kAboutHeight, QColor(0xEE, 0xF6, 0xEA));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient field(0, 0, kAboutWidth, kAboutHeight);
  field.setColorAt(0, QColor(0xF4, 0xFA, 0xF0));
  field.setColorAt(1, QColor(0xCC, 0xE6, 0xC0));
  p.fillRect(image.rect(), field);
  Title(p, QRectF(14, 4, 200, 56), QStringLiteral("LeanTable"), Face("Liberation Serif", 36, true, true),
        kLeaf.darker(150), Qt::AlignLeft | Qt::AlignVCenter);
  LabelBand(p, QRectF(206, 31, 160, 22));
  Title(p, QRectF(14, 60, 352, 24), QStringLiteral("Light cooking edition of Kettlebard"),
        Face("Liberation Sans", 14, true), kTeal.darker(140), Qt::AlignLeft | Qt::AlignVCenter);
  LabelBand(p, QRectF(48, 135, 200, 22));
  // A plate with greens.
  p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(262, 200), 84, 52);
  p.setBrush(QColor(0xF4, 0xF4, 0xF4));
  p.drawEllipse(QPointF(262, 200), 60, 36);
  // Seven leaves step 8 to the right, from x 232 to 280, while y cycles through 206, 200 and 194
  // and the angle goes from -150 to 60 in steps of 35, so they fan out across the plate.
  for (int i = 0; i < 7; ++i) DrawLeaf(p, QPointF(232 + i * 8, 206 - (i % 3) * 6), 30, -150 + i * 35);
  DrawTomato(p, QPointF(248, 196), 10);
  DrawTomato(p, QPointF(282, 204), 9);
  // A measuring tape along the bottom.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kGold);
  p.drawRect(QRectF(10, 170, 140, 18));
  // Ticks stand 6 apart from x 14 to 146. The remainder test picks one in four (14, 38, 62 and so
  // on), which is drawn 10 long instead of 6.
  for (int x = 14; x < 150; x += 6) p.drawLine(QPointF(x, 170), QPointF(x, x % 24 == 14 ? 180 : 176));
  p.setFont(Face("Liberation Sans", 10));
  p.drawText(QRectF(0, 262, kAboutWidth - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Copyright \u00A9 Kettlebard"));
  return image;
}

QImage ZestraAbout() {
  QImage image = NewImage(kAboutWidth, kAboutHeight, QColor(0xFF, 0xF4, 0xD6));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The bottom left corner lies about 372 from the sun's centre, beyond the radius of 320; Qt
  // continues the last colour there, so that corner is flat.
  QRadialGradient sun(QPointF(300, 60), 320);
  sun.setColorAt(0, QColor(0xFF, 0xF8, 0xD8));
  sun.setColorAt(1, QColor(0xF6, 0xC8, 0x70));
  p.fillRect(image.rect(), sun);
  Title(p, QRectF(0, 14, kAboutWidth, 60), QStringLiteral("Zestra"), Face("Liberation Serif", 50, true, true),
        kNavy);
  LabelBand(p, QRectF(40, 87, 210, 22));
  LabelBand(p, QRectF(250, 125, 116, 22));
  // Lemon slices.
  for (int i = 0; i < 3; ++i) {
    // The centres are (70, 196), (140, 214) and (210, 196). Neighbours are about 72 apart, so
    // slices of radius 30 do not touch.
    const QPointF c(70 + i * 70, 196 + (i % 2) * 18);
    p.setPen(QPen(QColor(0xC0, 0xA0, 0x10), 2));
    p.setBrush(QColor(0xFF, 0xE8, 0x40));
    p.drawEllipse(c, 30, 30);
    p.setBrush(QColor(0xFF, 0xF6, 0xA8));
    p.drawEllipse(c, 24, 24);
    p.setPen(QPen(QColor(0xFF, 0xE8, 0x40), 2));
    // Eight spokes at 45 degrees divide the slice. They are 23 long and end just inside the inner
    // circle of radius 24, and their pen has the rind's colour.
    for (int s = 0; s < 8; ++s) {
      p.save();
      p.translate(c);
      p.rotate(s * 45.0);
      p.drawLine(QPointF(0, 0), QPointF(0, -23));
      p.restore();
    }
  }
  DrawLeaf(p, QPointF(300, 210), 48, -40);
  DrawLeaf(p, QPointF(302, 212), 40, 10);
  p.setPen(QPen(kInk, 1));
  p.setFont(Face("Liberation Sans", 10));
  p.drawText(QRectF(0, 262, kAboutWidth - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Copyright \u00A9 Kettlebard"));
  return image;
}

// ---------------------------------------------------------------------------------------------
// Speed-button glyphs, drawn on a 20 x 20 grid.

using GlyphPainter = std::function<void(QPainter&)>;

// Gives each glyph a painter of its own, starting with a 1 pixel ink pen and no brush, so nothing
// set by one glyph carries over to the next. The image starts transparent, and what a glyph leaves
// unpainted shows the button. With smoothing on, a 1 pixel line is sharp when its coordinate ends
// in .5, which is why so many coordinates do.
QImage Glyph(const GlyphPainter& draw) {
  QImage image(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1));
  draw(p);
  return image;
}

// Cuts 4 pixels off the upper right corner, so the rectangle has to be larger than that both ways.
// Its ink pen and fill stay set for what the caller draws next.
void Page(QPainter& p, const QRectF& r, const QColor& fill = kPaper) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(fill);
  QPainterPath page;
  page.moveTo(r.topLeft());
  page.lineTo(r.right() - 4, r.top());
  page.lineTo(r.right(), r.top() + 4);
  page.lineTo(r.bottomRight());
  page.lineTo(r.bottomLeft());
  page.closeSubpath();
  p.drawPath(page);
}

// `top` is the first line's own position: a top of 6 with four lines and the default step gives 6,
// 9, 12 and 15. The grey pen stays set.
void Lines(QPainter& p, qreal left, qreal right, qreal top, int count, qreal step = 3) {
  p.setPen(QPen(QColor(0x60, 0x60, 0x80), 1));
  for (int i = 0; i < count; ++i) p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

// The arms reach 3.5 from the centre, so the sign is 7 across before the pen's width is added.
// Callers draw it last, over the page or calendar.
void Plus(QPainter& p, QPointF c) {
  p.setPen(QPen(kLeaf.darker(130), 2.2));
  p.drawLine(c + QPointF(-3.5, 0), c + QPointF(3.5, 0));
  p.drawLine(c + QPointF(0, -3.5), c + QPointF(0, 3.5));
}

// The back with its tab is painted first, then the lighter front over its lower part. The front
// starts 6 below the top, so the rectangle must be taller than that, and its upper right corner
// stands 1 outside the rectangle.
void Folder(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kGold);
  QPainterPath back;
  back.moveTo(r.left(), r.bottom());
  back.lineTo(r.left(), r.top() + 2);
  back.lineTo(r.left() + 5, r.top() + 2);
  back.lineTo(r.left() + 7, r.top());
  back.lineTo(r.right() - 2, r.top());
  back.lineTo(r.right() - 2, r.bottom());
  back.closeSubpath();
  p.drawPath(back);
  p.setBrush(kGold.lighter(130));
  QPainterPath front;
  front.moveTo(r.left(), r.bottom());
  front.lineTo(r.left() + 3, r.top() + 6);
  front.lineTo(r.right() + 1, r.top() + 6);
  front.lineTo(r.right() - 2, r.bottom());
  front.closeSubpath();
  p.drawPath(front);
}

void Magnifier(QPainter& p, QPointF c, qreal r) {
  p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
  // The handle starts at 0.7 r both ways, which is on the rim, and the lens painted after it
  // covers its rounded end. With centre 11 and radius 4 it ends at 17.8.
  p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.7, r * 1.7));
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(QColor(0xC8, 0xE8, 0xFF));
  p.drawEllipse(c, r, r);
}

// The name becomes the PNG's file name in main, so two entries with the same name would overwrite
// each other.
struct NamedGlyph {
  const char* name;
  GlyphPainter draw;
};

// The painters here rely on the state Glyph prepares and are run through it. Within an entry,
// later shapes cover earlier ones.
std::vector<NamedGlyph> Glyphs() {
  return {
      {"help",
       [](QPainter& p) {
         p.setBrush(kNavy);
         p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
         p.setPen(Qt::white);
         p.setFont(Face("Liberation Serif", 15, true));
         p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
       }},
      {"delete",
       [](QPainter& p) {
         p.setPen(QPen(kTomato, 3, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(4, 4), QPointF(16, 16));
         p.drawLine(QPointF(16, 4), QPointF(4, 16));
       }},
      {"open", [](QPainter& p) { Folder(p, QRectF(1.5, 4.5, 17, 12)); }},
      {"save",
       [](QPainter& p) {
         p.setBrush(kNavy);
         p.drawRect(QRectF(2.5, 2.5, 15, 15));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(5.5, 2.5, 9, 6));
         p.setBrush(QColor(0xC0, 0xC0, 0xC0));
         p.drawRect(QRectF(5.5, 11.5, 9, 6));
         // fillRect ignores the pen and the current brush, so this slot gets no outline.
         p.fillRect(QRectF(11, 3.5, 2, 4), kNavy);
       }},
      {"print",
       [](QPainter& p) {
         Page(p, QRectF(5.5, 1.5, 9, 8));
         // Page has left its paper fill as the brush, so the printer's body needs its own. The
         // body hides the foot of the upper sheet, and the second sheet is drawn over the body to
         // come out in front.
         p.setPen(QPen(kInk, 1));
         p.setBrush(QColor(0xB0, 0xB0, 0xB0));
         p.drawRoundedRect(QRectF(1.5, 8.5, 17, 7), 1.5, 1.5);
         Page(p, QRectF(5.5, 13.5, 9, 5));
         p.fillRect(QRectF(15, 10, 2, 1.5), kLeaf);
       }},
      {"newrecipe",
       [](QPainter& p) {
         Page(p, QRectF(2.5, 1.5, 13, 17));
         Lines(p, 5, 13, 6, 4);
         Plus(p, QPointF(15, 15));
       }},
      {"newmenu",
       [](QPainter& p) {
         Page(p, QRectF(3.5, 1.5, 12, 17), kCream);
         p.setPen(kTomato);
         p.setFont(Face("Liberation Serif", 6, true));
         p.drawText(QRectF(3, 2, 12, 6), Qt::AlignCenter, QStringLiteral("MENU"));
         Lines(p, 6, 13, 10, 3);
         Plus(p, QPointF(15.5, 15.5));
       }},
      {"newmealplan",
       [](QPainter& p) {
         p.setBrush(kPaper);
         p.drawRect(QRectF(1.5, 3.5, 15, 14));
         p.fillRect(QRectF(2, 4, 14, 3), kTomato);
         p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
         // The columns fall at x 5.5, 9.5 and 13.5 and the rows below at y 10.5, 13.5 and 16.5,
         // clear of the red heading, which ends at 7.
         for (int x = 5; x < 16; x += 4) p.drawLine(QPointF(x + 0.5, 8), QPointF(x + 0.5, 17));
         for (int y = 10; y < 17; y += 3) p.drawLine(QPointF(2, y + 0.5), QPointF(16, y + 0.5));
         Plus(p, QPointF(16, 16));
       }},
      {"export",
       [](QPainter& p) {
         Page(p, QRectF(1.5, 1.5, 11, 16));
         Lines(p, 4, 10, 6, 4);
         p.setPen(QPen(kLeaf.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap));
         // The shaft and both strokes of the head end at (18, 12), so moving the arrow's tip means
         // changing three lines.
         p.drawLine(QPointF(9, 12), QPointF(18, 12));
         p.drawLine(QPointF(15, 9), QPointF(18, 12));
         p.drawLine(QPointF(15, 15), QPointF(18, 12));
       }},
      {"openrecipe",
       [](QPainter& p) {
         // The folder comes first so that the page stands in front of it.
         Folder(p, QRectF(1.5, 7.5, 17, 11));
         Page(p, QRectF(6.5, 1.5, 9, 10));
         Lines(p, 8.5, 13.5, 5, 2);
       }},
      {"search",
       [](QPainter& p) {
         Page(p, QRectF(1.5, 1.5, 11, 15));
         Lines(p, 3.5, 10, 5, 3);
         Magnifier(p, QPointF(11, 11), 4);
       }},
      {"lookup",
       [](QPainter& p) {
         p.setBrush(kTeal);
         p.drawRect(QRectF(3.5, 2.5, 13, 15));
         p.setBrush(kPaper);
         // The paper starts 2 to the right of the cover and ends 2 above its foot, which leaves
         // the teal showing as a spine and a lower edge.
         p.drawRect(QRectF(5.5, 2.5, 11, 13));
         p.setPen(kTeal.darker(150));
         p.setFont(Face("Liberation Serif", 9, true));
         p.drawText(QRectF(5, 3, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
       }},
      {"nutrition",
       [](QPainter& p) {
         QRadialGradient g(QPointF(8, 9), 10);
         g.setColorAt(0, kTomato.lighter(150));
         g.setColorAt(1, kTomato.darker(110));
         p.setBrush(g);
         p.setPen(QPen(kTomato.darker(170), 1));
         // Four curves start and end at (10, 6). The right half mirrors the left about x = 10, so
         // a control point at x 4 has its partner at 16; change them in pairs.
         QPainterPath apple;
         apple.moveTo(10, 6);
         apple.cubicTo(4, 2, 0, 9, 4, 15);
         apple.cubicTo(6, 19, 9, 18, 10, 17);
         apple.cubicTo(11, 18, 14, 19, 16, 15);
         apple.cubicTo(20, 9, 16, 2, 10, 6);
         p.drawPath(apple);
         p.setPen(QPen(kInk, 1.2));
         p.drawLine(QPointF(10, 6), QPointF(11, 2));
         p.setBrush(kLeaf);
         p.setPen(Qt::NoPen);
         p.drawEllipse(QRectF(11, 1.5, 5, 3));
       }},
      {"cost",
       [](QPainter& p) {
         p.setBrush(kGold);
         p.setPen(QPen(kGold.darker(160), 1));
         p.drawEllipse(QRectF(2, 2, 16, 16));
         p.setPen(kGold.darker(200));
         p.setFont(Face("Liberation Sans", 13, true));
         p.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("$"));
       }},
      {"shoppinglist",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.4));
         // drawPath fills an open path as if it were closed, so the cart must be drawn without a
         // brush; the wheels get theirs afterwards.
         p.setBrush(Qt::NoBrush);
         QPainterPath cart;
         cart.moveTo(1, 3);
         cart.lineTo(4, 3);
         cart.lineTo(6, 13);
         cart.lineTo(16, 13);
         cart.lineTo(18, 6);
         cart.lineTo(5, 6);
         p.drawPath(cart);
         p.setBrush(kInk);
         p.drawEllipse(QPointF(7, 16.5), 1.6, 1.6);
         p.drawEllipse(QPointF(15, 16.5), 1.6, 1.6);
         p.setPen(QPen(kLeaf, 1));
         p.drawLine(QPointF(8, 8.5), QPointF(16, 8.5));
         p.drawLine(QPointF(8, 10.5), QPointF(15.5, 10.5));
       }},
      {"scale",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.4));
         p.drawLine(QPointF(10, 3), QPointF(10, 17));
         p.drawLine(QPointF(3, 5), QPointF(17, 5));
         p.drawLine(QPointF(6, 17), QPointF(14, 17));
         p.setBrush(kGold);
         // A negative span runs clockwise: from three o'clock through 180 degrees, it gives the
         // lower half of the ellipse. The flat edge lies at 7.5 + 3 = 10.5, where the cords drawn
         // below end.
         p.drawChord(QRectF(0.5, 7.5, 7, 6), 0, -180 * 16);
         p.drawChord(QRectF(12.5, 7.5, 7, 6), 0, -180 * 16);
         p.setPen(QPen(kInk, 0.8));
         p.drawLine(QPointF(3, 5), QPointF(1, 10.5));
         p.drawLine(QPointF(3, 5), QPointF(7, 10.5));
         p.drawLine(QPointF(17, 5), QPointF(13, 10.5));
         p.drawLine(QPointF(17, 5), QPointF(19, 10.5));
       }},
      {"gallery",
       [](QPainter& p) {
         p.setBrush(kGold.darker(130));
         p.drawRect(QRectF(1.5, 3.5, 17, 13));
         p.setBrush(QColor(0xA8, 0xD8, 0xF8));
         p.drawRect(QRectF(3.5, 5.5, 13, 9));
         // Hill and sun are both drawn without an outline; the frame and the sky before them use
         // the ink pen.
         p.setPen(Qt::NoPen);
         p.setBrush(kLeaf);
         QPainterPath hill;
         hill.moveTo(4, 14);
         hill.lineTo(8, 9);
         hill.lineTo(11, 12);
         hill.lineTo(13, 10);
         hill.lineTo(16, 14);
         hill.closeSubpath();
         p.drawPath(hill);
         p.setBrush(kGold);
         p.drawEllipse(QPointF(13.5, 7.5), 1.5, 1.5);
       }},
      {"mail",
       [](QPainter& p) {
         p.setBrush(kPaper);
         p.drawRect(QRectF(1.5, 4.5, 17, 12));
         p.drawLine(QPointF(1.5, 4.5), QPointF(10, 11));
         p.drawLine(QPointF(18.5, 4.5), QPointF(10, 11));
         p.setPen(QPen(kTomato, 1));
         p.drawLine(QPointF(1.5, 16.5), QPointF(7, 11));
         p.drawLine(QPointF(18.5, 16.5), QPointF(13, 11));
       }},
  };
}

// Replaces an existing file of that name. A failure is reported here with its path, so main has
// nothing to add but the exit code.
bool Save(const QImage& image, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name);
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before text can be drawn. It also takes the options it knows
  // out of argc and argv, so the count tested next covers what is left for this program.
  QGuiApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: drawart FOLDER\n");
    // Exit code 2 means a missing argument; 1 means that the folder or a picture could not be
    // written.
    return 2;
  }
  QDir folder(QString::fromLocal8Bit(argv[1]));
  // Creates the folder with its missing parents; one that already exists counts as success.
  if (!folder.mkpath(QStringLiteral("."))) return 1;
  // The chain stops at the first failure, and the loops below test `ok` before each Save. One
  // failed write therefore ends the writing, while files already written stay.
  bool ok = Save(StandardAbout(), folder, QStringLiteral("about.png")) &&
            Save(LeanTableAbout(), folder, QStringLiteral("leantabl.png")) &&
            Save(ZestraAbout(), folder, QStringLiteral("zestra.png"));
  for (const NamedGlyph& glyph : Glyphs())
    ok = ok && Save(Glyph(glyph.draw), folder, QString::fromLatin1(glyph.name) + QStringLiteral(".png"));
  // These files share the folder with the glyphs, so the two sets of names must not overlap. PNG
  // keeps colours exactly, which the magenta background depends on.
  for (const kb::shell::art::NamedBitmap& bitmap : kb::shell::art::ListBitmaps())
    ok = ok && Save(bitmap.image, folder, QString::fromLatin1(bitmap.name) + QStringLiteral(".png"));
  return ok ? 0 : 1;
}
