#pragma once
// TRotateLabel: a label whose caption is drawn at an angle (degrees, counter-clockwise), centred
// in a square control whose side is the width of the caption followed by three blanks. A label
// that is not transparent fills the rotated box around its text with its colour first.
// RotatedTextGeometry is the placement alone, for the installer and for tests.
#include <QColor>
#include <QLabel>
#include <QPoint>
#include <array>

namespace kb::controls {

struct TRotatedText {
  QPoint origin;               // top-left corner of the rotated text cell
  std::array<QPoint, 4> box;   // corners of the filled box: the text cell grown by 7 x 5
};

// Where a text of w x h pixels goes so that its middle lies on (cx, cy) at the angle whose
// cosine and sine are given (y grows downwards).
TRotatedText RotatedTextGeometry(int cx, int cy, int w, int h, double cosine, double sine);

class TRotateLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TRotateLabel(QWidget* parent = nullptr);

  int Angle() const { return FAngle; }
  // Repaints only when the angle changes.
  void SetAngle(int angle);

  // A transparent label draws only its text; otherwise the rotated box is filled with Color.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool transparent);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& color);

  // The side of the square: the caption with three blanks, in the label's font.
  int SquareSide() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int FAngle = 0;
  double FDegToRad = 0.017453292519943295;
  double FCos = 1.0;
  double FSin = 0.0;
  bool FTransparent = true;
  QColor FColor = Qt::white;
};

}  // namespace kb::controls
