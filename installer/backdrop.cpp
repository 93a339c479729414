/*
 * Paints a gradient behind the installer's controls by computing 256 coloured rectangles and
 * filling them in turn. A paint event asks BackDropBands for the bands of the present size,
 * direction and colour, and nothing is cached between paints. Band edges and colour channels both
 * come from MulDiv, so they share one rounding rule. The widget watches its parent's resize events
 * to keep covering it, and a setter only stores its value and schedules a repaint.
 */
#include "installer/backdrop.h"

#include <QEvent>
#include <QPainter>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kb::installer {
namespace {

constexpr int kBands = 256;

// c0 + (c1 − c0) × step ÷ 255, channel by channel.
QColor Blend(const QColor& c0, const QColor& c1, int step) {
  // The difference may be negative: from 255 down to 0 at step 128 it adds MulDiv(128, -255, 255)
  // = -128, giving 127.
  return QColor(c0.red() + MulDiv(step, c1.red() - c0.red(), 255),
                c0.green() + MulDiv(step, c1.green() - c0.green(), 255),
                c0.blue() + MulDiv(step, c1.blue() - c0.blue(), 255));
}

// Band k of 256 along a length, as a start and a length.
std::pair<int, int> BandSpan(int k, int length) {
  // The length is the distance between two rounded edges, so neighbouring bands meet without gap
  // or overlap and the last ends exactly at the full length. At length 100, band 0 runs from 0 to
  // 0 and is empty, while band 1 runs from 0 to 1.
  const int start = MulDiv(k, length, kBands);
  return {start, MulDiv(k + 1, length, kBands) - start};
}

QRect BandRect(bool horizontal, int k, QSize size) {
  if (horizontal) {
    const auto [top, height] = BandSpan(k, size.height());
    return {0, top, size.width(), height};
  }
  const auto [left, width] = BandSpan(k, size.width());
  return {left, 0, width, size.height()};
}

}  // namespace

QColor BackColor(TBackClrs colour) {
  switch (colour) {
    case clRed: return QColor(255, 0, 0);
    case clLime: return QColor(0, 255, 0);
    case clYellow: return QColor(255, 255, 0);
    case clBlue: return QColor(0, 0, 255);
    case clFuchsia: return QColor(255, 0, 255);
    case clAqua: return QColor(0, 255, 255);
    case clWhite: return QColor(255, 255, 255);
  }
  // Reached only by a value outside the enumeration, which is shown as blue.
  return QColor(0, 0, 255);
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  // The product is taken in 64 bits because two ints can overflow 32.
  const int64_t product = int64_t{a} * b;
  // Half the divisor is added to magnitudes and the sign put back afterwards, so negatives round
  // like positives: -5 × 1 ÷ 2 gives (5 + 1) / 2 = 3, then -3.
  const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t{c}) / 2) / std::llabs(int64_t{c});
  return static_cast<int>((product < 0) != (c < 0) ? -magnitude : magnitude);
}

std::vector<TBand> BackDropBands(TDirection direction, TBackClrs colour, QSize size) {
  const QColor full = BackColor(colour);
  const QColor black(0, 0, 0);
  const bool horizontal = direction == bdUp || direction == bdDown || direction == bdHorzIn || direction == bdHorzOut;
  std::vector<TBand> bands;
  bands.reserve(kBands);
  switch (direction) {
    case bdUp:
    case bdDown:
    case bdLeft:
    case bdRight: {
      const bool fromColour = direction == bdUp || direction == bdLeft;
      const QColor& c0 = fromColour ? full : black;
      const QColor& c1 = fromColour ? black : full;
      for (int k = 0; k < kBands; ++k) bands.push_back({BandRect(horizontal, k, size), Blend(c0, c1, k)});
      break;
    }
    case bdHorzIn:
    case bdHorzOut:
    case bdVertIn:
    case bdVertOut: {
      const bool inwards = direction == bdHorzIn || direction == bdVertIn;
      const QColor& c0 = inwards ? black : full;
      const QColor& c1 = inwards ? full : black;
      // Each pass adds a mirrored pair, band k and band 255 - k. The blend step runs from 0 to
      // 254, so an outward blend of a 255 channel ends at 1 in the middle, not 0.
      for (int k = 0; k < kBands / 2; ++k) {
        // Inwards, the two bands that meet in the middle take the colour itself.
        const QColor shade = inwards && k == kBands / 2 - 1 ? c1 : Blend(c0, c1, 2 * k);
        bands.push_back({BandRect(horizontal, k, size), shade});
        bands.push_back({BandRect(horizontal, kBands - 1 - k, size), shade});
      }
      break;
    }
  }
  return bands;
}

TBackDrop::TBackDrop(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt skips erasing the background for this attribute, which requires paintEvent to cover every
  // pixel; the bands do so.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (parent != nullptr) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
  // Lowers it beneath the siblings that exist now; those created later are stacked above it
  // anyway.
  lower();
}

void TBackDrop::SetDirection(TDirection direction) {
  FDirection = direction;
  update();
}

void TBackDrop::SetColor(TBackClrs colour) {
  FColor = colour;
  update();
}

bool TBackDrop::eventFilter(QObject* watched, QEvent* event) {
  // The resize is only observed and still reaches the parent.
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void TBackDrop::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  canvas.setPen(Qt::NoPen);
  for (const TBand& band : BackDropBands(FDirection, FColor, size()))
    if (!band.rect.isEmpty()) canvas.fillRect(band.rect, band.colour);
}

}  // namespace kb::installer
