#pragma once
// The gallery's picture pop-up: a 320 x 240 picture in a thin frame, placed by the gallery
// over the cell that was clicked. A click on the picture, a double click on the pop-up or the
// pop-up losing the focus closes it; closing frees it.
#include <QWidget>

class QFrame;
class QLabel;

namespace kb::shell {

class TfrmPict : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmPict(QWidget* parent = nullptr);

  static constexpr int kHelpContext = 117;

  QFrame* Bevel1;
  QLabel* Image;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kb::shell
