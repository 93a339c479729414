/*
 * Sets up a frameless tool window that deletes itself on closing, so code holding a pointer to it
 * must not use that pointer once it has closed.
 */
#include "pict.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

#include "controls/dialogs/formkit.h"

namespace kb::shell {

TfrmPict::TfrmPict(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(324, 244);
  Bevel1 = new QFrame(this);
  controls::PlaceControl(Bevel1, 0, 0, 324, 244);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Raised);
  Image = new QLabel(this);
  controls::PlaceControl(Image, 2, 2, 320, 240);
  Image->setAlignment(Qt::AlignCenter);
  Image->installEventFilter(this);
}

void TfrmPict::mouseDoubleClickEvent(QMouseEvent*) { close(); }

bool TfrmPict::event(QEvent* event) {
  // Deletion on close is left to the event loop, so handing the event on to QWidget below still
  // works on a live object.
  if (event->type() == QEvent::WindowDeactivate) close();
  return QWidget::event(event);
}

bool TfrmPict::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image && event->type() == QEvent::MouseButtonPress) {
    close();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kb::shell
