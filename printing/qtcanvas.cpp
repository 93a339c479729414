/*
 * Measures and draws the print engine's text, frames and pictures, turning its fonts, colours and
 * coordinates into Qt's. Measuring needs just the paint device; the drawing calls return without
 * effect while no painter is active. SetFont remembers the font even then, so ApplyFont can hand
 * it to a painter begun later. Measuring and drawing take their font from the same one-entry
 * cache, which keeps the widths in agreement.
 */
#include "qtcanvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPagedPaintDevice>
#include <algorithm>

#include "base/compare.h"
#include "platform/qt/dib.h"
#include "platform/qt/qtext.h"

namespace kb::printing {
namespace {

constexpr int kDefaultPointSize = 10;

struct FaceMapping {
  const char* windows;
  const char* here;
};
constexpr FaceMapping kFaces[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
};

}  // namespace

QFont QtFontFor(const FontSpec& font) {
  QString family = platform::ToQString(font.name);
  // A face missing from the table keeps its own name, and Qt chooses the nearest font it has.
  for (const FaceMapping& face : kFaces)
    if (SameText(font.name, face.windows)) family = QString::fromLatin1(face.here);
  QFont qfont(family);
  // Qt accepts only point sizes above zero, so zero and negative sizes become 10.
  qfont.setPointSize(font.size > 0 ? font.size : kDefaultPointSize);
  qfont.setBold((font.style & fsBold) != 0);
  qfont.setItalic((font.style & fsItalic) != 0);
  qfont.setUnderline((font.style & fsUnderline) != 0);
  qfont.setStrikeOut((font.style & fsStrikeOut) != 0);
  // Text is measured character by character; kerning would make the drawn text differ.
  qfont.setKerning(false);
  return qfont;
}

QColor QtColourFor(int32_t colour) {
  // A negative value has no colour bytes to take and becomes black. Otherwise red is the low byte:
  // 0x0000FF is red, 0xFF0000 blue.
  if (colour < 0) return Qt::black;
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QtCanvas::QtCanvas(QPaintDevice* device, QPainter* painter, const void* identity)
    : device_(device), painter_(painter), identity_(identity) {}

int32_t QtCanvas::DpiX() const { return device_->logicalDpiX(); }
int32_t QtCanvas::DpiY() const { return device_->logicalDpiY(); }
int32_t QtCanvas::PageWidth() const { return device_->width(); }
int32_t QtCanvas::PageHeight() const { return device_->height(); }

// The reference is to the single cached font, so a later call with a different spec changes what
// it refers to; use it before asking for another.
const QFont& QtCanvas::Font(const FontSpec& font) {
  if (!cached_ || !(font == cachedSpec_)) {
    cachedFont_ = QtFontFor(font);
    cachedSpec_ = font;
    cached_ = true;
  }
  return cachedFont_;
}

TextSize QtCanvas::TextExtent(const FontSpec& font, std::string_view text) {
  // Passing the device gives sizes in its own dots; without it Qt would measure for the screen.
  const QFontMetrics metrics(Font(font), device_);
  return {metrics.horizontalAdvance(platform::ToQString(text)), metrics.height()};
}

void QtCanvas::SetFont(const FontSpec& font) {
  current_ = font;
  if (!Drawing()) return;
  painter_->setFont(Font(font));
  painter_->setPen(QtColourFor(font.colour));
}

void QtCanvas::DrawTextAt(int32_t x, int32_t y, std::string_view text) {
  const QFontMetrics metrics(Font(current_), device_);
  painter_->drawText(QPoint(x, y + metrics.ascent()), platform::ToQString(text));
}

void QtCanvas::Text(int32_t x, int32_t y, std::string_view text) {
  if (!Drawing() || text.empty()) return;
  DrawTextAt(x, y, text);
}

void QtCanvas::ClippedText(const Rect32& clip, int32_t x, int32_t y, std::string_view text) {
  if (!Drawing() || text.empty() || clip.right <= clip.left || clip.bottom <= clip.top) return;
  painter_->save();
  // A clip already set is narrowed, not replaced, so the text cannot spill outside it. The save
  // and restore around this bring the earlier clip back.
  painter_->setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top),
                        painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  DrawTextAt(x, y, text);
  painter_->restore();
}

void QtCanvas::Frame(const Rect32& rect, int32_t colour) {
  if (!Drawing()) return;
  const QColor qcolour = QtColourFor(colour);
  const int left = std::min(rect.left, rect.right);
  const int top = std::min(rect.top, rect.bottom);
  // The corners may come in either order, and the right and bottom edges are exclusive: 10 to 20
  // covers dots 10 to 19. Equal edges still give a thickness of 1, so a frame with no height draws
  // as a rule.
  const int width = std::max(1, std::abs(rect.right - rect.left));
  const int height = std::max(1, std::abs(rect.bottom - rect.top));
  if (height == 1 || width == 1) {
    painter_->fillRect(QRect(left, top, width, height), qcolour);
    return;
  }
  painter_->fillRect(QRect(left, top, width, 1), qcolour);
  painter_->fillRect(QRect(left, top + height - 1, width, 1), qcolour);
  painter_->fillRect(QRect(left, top, 1, height), qcolour);
  painter_->fillRect(QRect(left + width - 1, top, 1, height), qcolour);
}

void QtCanvas::Picture(const Rect32& dest, const DibPicture& picture, int32_t sourceWidth, int32_t sourceHeight) {
  if (!Drawing()) return;
  const QImage image = platform::DibToImage(picture.info, picture.bits);
  if (image.isNull()) return;
  // The source is cropped to the picture's real size while the destination keeps its own, and Qt
  // scales one to the other. A zero or negative size leaves nothing to draw.
  const QRect source(0, 0, std::min(sourceWidth, image.width()), std::min(sourceHeight, image.height()));
  if (source.isEmpty()) return;
  painter_->drawImage(QRect(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top), image, source);
}

void QtCanvas::NewPage() {
  // Only a paged device, such as a printer, can begin a new page; on a widget or image the call
  // does nothing.
  if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_); paged != nullptr && Drawing()) paged->newPage();
}

Rect32 QtCanvas::VisibleBand() const {
  if (!Drawing()) return {};
  const QRectF band = painter_->hasClipping() ? painter_->clipBoundingRect() : QRectF(painter_->window());
  // Rounds outward so that partly visible dots count. QRect's right() is the last dot inside,
  // hence the added 1: a band from 0 with width 100 has right() 99 and is returned as 0 to 100.
  const QRect r = band.toAlignedRect();
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

}  // namespace kb::printing
