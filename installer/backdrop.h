#pragma once
// TBackDrop: the installer's painted background, a gradient between a full-intensity colour and
// black in 256 bands, filling its parent. BackDropBands is the painting as data, for tests.
#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace kb::installer {

enum TDirection { bdUp, bdDown, bdLeft, bdRight, bdHorzIn, bdHorzOut, bdVertIn, bdVertOut };
enum TBackClrs { clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite };

// The colour at full intensity: red, green, red+green, blue, red+blue, green+blue, white.
QColor BackColor(TBackClrs colour);

// a × b ÷ c rounded to the nearest, halves away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);

struct TBand {
  QRect rect;
  QColor colour;
};

// The bands of a control of `size`, in the order they are painted.
std::vector<TBand> BackDropBands(TDirection direction, TBackClrs colour, QSize size);

class TBackDrop : public QWidget {
  Q_OBJECT

 public:
  // Fills `parent` and follows its size; lies below the parent's other controls.
  explicit TBackDrop(QWidget* parent);

  TDirection Direction() const { return FDirection; }
  void SetDirection(TDirection direction);
  TBackClrs Color() const { return FColor; }
  void SetColor(TBackClrs colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDirection FDirection = bdUp;
  TBackClrs FColor = clBlue;
};

}  // namespace kb::installer
