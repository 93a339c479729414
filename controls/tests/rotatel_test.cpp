/*
 * Checks rotated label text in two ways: by the computed origin and box corners, and by the pixels
 * of a rendered label. The pixel tests prepare a label with a fixed font, render it on white at
 * its own square size, and measure where the dark pixels lie. The last tests show the label to
 * check its size and count its repaints.
 */
#include "controls/rotatel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRect>

namespace kb::controls {
namespace {

// Counts the paints that reach a label.
class CountingLabel : public TRotateLabel {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    ++paints;
    TRotateLabel::paintEvent(event);
  }
};

// The bounding box of the dark (text) pixels of a rendering.
QRect InkBox(const QImage& image) {
  // A null rectangle joined with another gives the other, so the box grows from the first dark
  // pixel, and an image without ink yields an empty box.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) box |= QRect(x, y, 1, 1);
  return box;
}

QImage Render(TRotateLabel& label) {
  // The label must have its square size before the image is created from it. Rendering without the
  // window background flag leaves the image white wherever the label paints nothing.
  label.resize(label.SquareSide(), label.SquareSide());
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TRotateLabel& Prepared(TRotateLabel& label) {
  QFont font("Liberation Sans");
  // A size in pixels keeps the text the same at every screen resolution.
  font.setPixelSize(20);
  label.setFont(font);
  label.setText("Kettle");
  return label;
}

TEST(RotatedTextGeometry, PlacesTheTextCellAroundTheCentre) {
  // Angle 0: left of centre by half the width, above it by half the height.
  EXPECT_EQ(RotatedTextGeometry(50, 50, 40, 10, 1.0, 0.0).origin, QPoint(30, 45));
  // Angle 90: the text runs upwards from the bottom, its top facing left.
  EXPECT_EQ(RotatedTextGeometry(50, 50, 40, 10, 0.0, 1.0).origin, QPoint(45, 70));
  const TRotatedText box = RotatedTextGeometry(50, 50, 40, 10, 1.0, 0.0);
  EXPECT_EQ(box.box[0], QPoint(26, 42));  // w + 7 = 47, h + 5 = 15, halves rounded away from 0
  EXPECT_EQ(box.box[2], QPoint(74, 58));
}

TEST(RotateLabel, AtAngleZeroTheTextIsCentredOnTheMiddleRow) {
  TRotateLabel label;
  const QRect ink = InkBox(Render(Prepared(label)));
  ASSERT_FALSE(ink.isEmpty());
  const int side = label.SquareSide();
  EXPECT_GT(ink.width(), ink.height());
  EXPECT_NEAR(ink.center().x(), side / 2, 2);
  EXPECT_NEAR(ink.center().y(), side / 2, 4);
}

TEST(RotateLabel, AtAngleNinetyTheTextRunsUpwardsThroughTheCentre) {
  TRotateLabel label;
  Prepared(label).SetAngle(90);
  label.setText("M...");
  const QImage image = Render(label);
  const QRect ink = InkBox(image);
  ASSERT_FALSE(ink.isEmpty());
  const int side = label.SquareSide();
  EXPECT_GT(ink.height(), ink.width());
  EXPECT_NEAR(ink.center().y(), side / 2, 2);
  EXPECT_NEAR(ink.center().x(), side / 2, 4);
  // Upwards: the caption "M..." begins with its dense capital, which sits at the bottom.
  auto darkIn = [&](int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = ink.left(); x <= ink.right(); ++x) count += qGray(image.pixel(x, y)) < 100;
    return count;
  };
  // The rectangle's bottom row is inclusive, hence the + 1 for the half-open loop. The dots at the
  // upper end hold far less ink than the M.
  const int quarter = ink.height() / 4;
  EXPECT_GT(darkIn(ink.bottom() - quarter, ink.bottom() + 1), darkIn(ink.top(), ink.top() + quarter));
}

TEST(RotateLabel, AnOpaqueLabelFillsTheRotatedBoxWithItsColour) {
  TRotateLabel label;
  Prepared(label).SetTransparent(false);
  label.SetColor(QColor(0, 0, 255));
  label.SetAngle(45);
  const QImage image = Render(label);
  const int side = label.SquareSide();
  EXPECT_EQ(QColor(image.pixel(side / 2 + 1, side / 2 + 1)).blue(), 255);
  // At 45 degrees the text runs from lower left to upper right, so the top left corner lies off
  // the filled band.
  EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(Qt::white));  // outside the box
}

TEST(RotateLabel, TheControlBecomesSquare) {
  TRotateLabel label;
  Prepared(label).show();
  QApplication::processEvents();
  QApplication::processEvents();
  // Nothing here resizes the label, unlike in Render, so the square size has to come from the
  // label itself.
  EXPECT_EQ(label.width(), label.SquareSide());
  EXPECT_EQ(label.height(), label.SquareSide());
}

TEST(RotateLabel, SettingTheSameAngleDoesNotRepaint) {
  CountingLabel label;
  Prepared(label).SetAngle(30);
  label.show();
  QApplication::processEvents();
  // Paints are deferred to the event loop, so events run before each count. The first ones are
  // taken as the baseline.
  const int before = label.paints;
  label.SetAngle(30);
  QApplication::processEvents();
  EXPECT_EQ(label.paints, before);
  label.SetAngle(60);
  QApplication::processEvents();
  EXPECT_GT(label.paints, before);
}

}  // namespace
}  // namespace kb::controls
