/*
 * Checks the backdrop's colour gradient in two ways: by reading pixels from a grabbed image and by
 * adding up the rectangles that BackDropBands returns. Grab builds a fresh window for each
 * picture, so the cases share no state. The remaining tests cover the rounding in MulDiv and the
 * way the control follows its parent's size.
 */
#include "installer/backdrop.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace kb::installer {
namespace {

// The window is never shown, as grab() renders a hidden widget too. The backdrop belongs to the
// window and goes with it, while the returned image is a value of its own.
QImage Grab(TDirection direction, TBackClrs colour) {
  QWidget window;
  window.resize(580, 421);
  auto* backdrop = new TBackDrop(&window);
  backdrop->SetDirection(direction);
  backdrop->SetColor(colour);
  EXPECT_EQ(backdrop->size(), window.size());
  return backdrop->grab().toImage();
}

TEST(TBackDrop, BlueUpwardsRunsFromPureBlueAtTheTopToBlackAtTheBottom) {
  QWidget window;
  window.resize(580, 421);
  // Declared after the window so that it is destroyed first and leaves its parent; in the other
  // order the window would delete an object on the stack.
  TBackDrop backdrop(&window);
  EXPECT_EQ(backdrop.Direction(), bdUp);
  EXPECT_EQ(backdrop.Color(), clBlue);
  const QImage image = backdrop.grab().toImage();
  // Both edges and the middle are sampled, so a band that falls short of the full width is
  // noticed.
  for (const int x : {0, 290, 579}) {
    EXPECT_EQ(image.pixelColor(x, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(x, 420), QColor(0, 0, 0));
  }
  // The shade darkens row by row, never back.
  for (int y = 1; y < image.height(); ++y) EXPECT_LE(image.pixelColor(100, y).blue(), image.pixelColor(100, y - 1).blue());
}

TEST(TBackDrop, EveryDirectionOnAGrab) {
  // A colour left as {} is an invalid QColor and marks a point that is not checked. For bdDown
  // only top and bottom are given, since the sides are sampled halfway along the gradient.
  struct Case {
    TDirection direction;
    TBackClrs colour;
    QColor top, bottom, left, right, middle;
  };
  const QColor black(0, 0, 0);
  const QColor blue(0, 0, 255);
  const QColor yellow(255, 255, 0);
  const QColor nearBlack(0, 0, 1);  // the last step before the middle: 1/255 of the colour
  const Case cases[] = {
      {bdDown, clBlue, black, blue, {}, {}, {}},
      {bdLeft, clYellow, {}, {}, yellow, black, {}},
      {bdRight, clBlue, {}, {}, black, blue, {}},
      {bdHorzIn, clBlue, black, black, {}, {}, blue},
      {bdHorzOut, clBlue, blue, blue, {}, {}, nearBlack},
      {bdVertIn, clBlue, {}, {}, black, black, blue},
      {bdVertOut, clBlue, {}, {}, blue, blue, nearBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.direction));
    const QImage image = Grab(c.direction, c.colour);
    const std::pair<QPoint, QColor> samples[] = {{{290, 0}, c.top},   {{290, 420}, c.bottom}, {{0, 210}, c.left},
                                                 {{579, 210}, c.right}, {{290, 210}, c.middle}};
    for (const auto& [point, expected] : samples) {
      if (expected.isValid()) {
        EXPECT_EQ(image.pixelColor(point), expected) << point.x() << "," << point.y();
      }
    }
  }
}

TEST(TBackDrop, TheColoursAtFullIntensity) {
  const std::pair<TBackClrs, QColor> cases[] = {
      {clRed, QColor(255, 0, 0)},     {clLime, QColor(0, 255, 0)},      {clYellow, QColor(255, 255, 0)},
      {clBlue, QColor(0, 0, 255)},    {clFuchsia, QColor(255, 0, 255)}, {clAqua, QColor(0, 255, 255)},
      {clWhite, QColor(255, 255, 255)},
  };
  for (const auto& [colour, expected] : cases) {
    EXPECT_EQ(BackColor(colour), expected);
    // With bdUp the top row has the full colour, so one pixel there shows what was really drawn.
    EXPECT_EQ(Grab(bdUp, colour).pixelColor(10, 0), expected);
  }
}

// Whatever the size, the bands cover the control once: no gap, no overlap.
TEST(TBackDrop, BandsCoverTheControlExactlyOnce) {
  const TDirection directions[] = {bdUp, bdDown, bdLeft, bdRight, bdHorzIn, bdHorzOut, bdVertIn, bdVertOut};
  // The sizes lie on both sides of the 256 bands. At 3x3 there are nine pixels, so at least 247
  // bands must be empty for the count to come out right.
  for (const QSize size : {QSize(580, 421), QSize(100, 37), QSize(1000, 700), QSize(3, 3)}) {
    for (const TDirection direction : directions) {
      SCOPED_TRACE(QStringLiteral("%1x%2 direction %3").arg(size.width()).arg(size.height()).arg(direction).toStdString());
      const std::vector<TBand> bands = BackDropBands(direction, clBlue, size);
      EXPECT_EQ(bands.size(), 256u);
      // One counter for each pixel, row by row: pixel (x, y) is at y * width + x.
      std::vector<int> covered(static_cast<size_t>(size.width() * size.height()), 0);
      for (const TBand& band : bands) {
        // Stops the test before a band outside the control could index past the counters. An empty
        // band passes, and the loops below do nothing for it.
        ASSERT_TRUE(band.rect.isEmpty() || QRect(QPoint(0, 0), size).contains(band.rect));
        for (int y = band.rect.top(); y <= band.rect.bottom(); ++y)
          for (int x = band.rect.left(); x <= band.rect.right(); ++x) ++covered[static_cast<size_t>(y * size.width() + x)];
      }
      EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<long>(covered.size()));
    }
  }
}

TEST(TBackDrop, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  // 1 * 421 / 256 is 1.64 and gives 2; 7 * 5 / -2 is -17.5 and gives -18, away from zero. A
  // divisor of zero is expected to give 0.
  const Case cases[] = {{1, 421, 256, 2}, {255, 421, 256, 419}, {1, 1, 2, 1}, {1, -1, 2, -1},
                        {3, -255, 255, -3}, {254, -255, 255, -254}, {7, 5, -2, -18}, {5, 5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(TBackDrop, FollowsItsParentsSize) {
  QWidget window;
  window.resize(200, 100);
  TBackDrop backdrop(&window);
  // Qt delivers a resize event at once only to a visible widget; for a hidden one it waits until
  // it is shown.
  window.show();
  window.resize(300, 150);
  EXPECT_EQ(backdrop.geometry(), QRect(0, 0, 300, 150));
}

}  // namespace
}  // namespace kb::installer
