/*
 * Shows the progress of a long job in a small window and reports a press of Cancel back to the
 * progress code. The constructor builds the controls and installs the window as the progress view;
 * from then on that code drives it through the view methods for text, layout, gauge and cursor.
 * Cancel travels the other way, from the button or Escape through CancelBtnClick to
 * CancelProgress, and can arrive during a job only while PumpMessages lets events through.
 */
#include "popup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "base/progress.h"
#include "controls/dialogs/formkit.h"

namespace kb::controls {
namespace {

// The label, gauge and button heights and the label's top are also given out by Metrics, so a
// change here reaches both the first layout and later ones.
constexpr int kClientWidth = 301;
constexpr int kClientHeight = 131;
constexpr int kLabelTop = 8;
constexpr int kLabelHeight = 57;
constexpr int kGaugeHeight = 24;
constexpr int kButtonLeft = 108;
constexpr int kButtonWidth = 77;
constexpr int kButtonHeight = 27;
const QColor kTeal(0x00, 0x80, 0x80);

}  // namespace

// The hints ask for a title bar without a close box, as the window is not the user's to close.
TPopMsgDlg::TPopMsgDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QStringLiteral("Kettlebard"));
  setFixedSize(kClientWidth, kClientHeight);
  setFont(FormFont("Arial", -11));
  SetTextColour(this, Qt::black);

  Bevel1 = new QFrame(this);
  PlaceControl(Bevel1, 4, 4, 293, 65);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

  Msg = new QLabel(QStringLiteral("Message"), this);
  PlaceControl(Msg, 8, kLabelTop, 285, kLabelHeight);
  Msg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Msg->setTextFormat(Qt::PlainText);
  Msg->setFont(FormFont("Arial", -11, true));

  Gauge1 = new QProgressBar(this);
  PlaceControl(Gauge1, 4, 72, 293, kGaugeHeight);
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  Gauge1->setAlignment(Qt::AlignCenter);
  Gauge1->setFont(FormFont("Arial", -11, true));
  // The bar is teal on the button colour with black figures; the rest of the palette is kept.
  QPalette gaugePalette = Gauge1->palette();
  gaugePalette.setColor(QPalette::Highlight, kTeal);
  gaugePalette.setColor(QPalette::Base, this->palette().color(QPalette::Button));
  gaugePalette.setColor(QPalette::Text, Qt::black);
  Gauge1->setPalette(gaugePalette);

  CancelBtn = new QPushButton(QStringLiteral("Cance&l"), this);
  PlaceControl(CancelBtn, kButtonLeft, 100, kButtonWidth, kButtonHeight);
  // Keeps Enter from pressing Cancel by way of the dialog's automatic default button.
  CancelBtn->setAutoDefault(false);
  CancelBtn->setVisible(false);
  connect(CancelBtn, &QPushButton::clicked, this, &TPopMsgDlg::CancelBtnClick);

  // This comes last, when every control exists, because the view methods use the control pointers
  // without a check.
  previousView_ = platform::InstallProgressView(this);
}

TPopMsgDlg::~TPopMsgDlg() {
  // A view installed later is left alone; otherwise the one before this comes back.
  if (platform::InstalledProgressView() == this) platform::InstallProgressView(previousView_);
  // Gives back a wait cursor still in force, which would otherwise outlast the window for the
  // whole application.
  SetWaitCursor(false);
}

// Runs on every activation through event(), so the flag is cleared again whenever the user returns
// to the window.
void TPopMsgDlg::FormActivate() {
  Cancelled = false;
  ProgressActivated();
}

void TPopMsgDlg::CancelBtnClick() {
  Cancelled = true;
  CancelProgress();
}

void TPopMsgDlg::SetText(std::string_view text) { Msg->setText(DisplayText(text)); }

void TPopMsgDlg::SetCancelVisible(bool visible) { CancelBtn->setVisible(visible); }

void TPopMsgDlg::SetGaugeVisible(bool visible) { Gauge1->setVisible(visible); }

// Fixed design measures, not the controls' present sizes.
platform::ProgressMetrics TPopMsgDlg::Metrics() const {
  return {kLabelTop, kLabelHeight, kGaugeHeight, kButtonHeight};
}

void TPopMsgDlg::SetClientHeight(int height) { setFixedSize(kClientWidth, height); }

void TPopMsgDlg::SetCancelTop(int top) { CancelBtn->move(kButtonLeft, top); }

void TPopMsgDlg::SetGaugePosition(int percent) { Gauge1->setValue(percent); }

void TPopMsgDlg::ShowOnTop() {
  // Centred the first time only, so a window the user has moved stays there when shown again.
  if (!placed_) {
    CentreOnScreen(this);
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
  // Paints at once, since the caller may go on working without returning to the event loop.
  repaint();
}

void TPopMsgDlg::Repaint() { repaint(); }

void TPopMsgDlg::Hide() { hide(); }

// Handlers of any window may run inside this call, so a caller must expect its state to have
// changed on return.
void TPopMsgDlg::PumpMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TPopMsgDlg::SetWaitCursor(bool wait) {
  // Qt keeps override cursors on a stack, so each set needs one restore. The guard makes repeats
  // harmless: true, true, false pushes once and pops once.
  if (wait == waitCursor_) return;
  waitCursor_ = wait;
  if (wait)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TPopMsgDlg::EnableWindow(platform::WindowHandle window, bool enable) {
  // The handle is used as a QWidget pointer without a check, so it must be that of a live widget.
  static_cast<QWidget*>(window)->setEnabled(enable);
}

void TPopMsgDlg::ActivateWindow(platform::WindowHandle window) {
  QWidget* widget = static_cast<QWidget*>(window);
  widget->raise();
  widget->activateWindow();
}

bool TPopMsgDlg::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

void TPopMsgDlg::closeEvent(QCloseEvent* event) {
  // Only the protocol hides the pop-up; the window manager's close request is refused.
  if (event->spontaneous()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// The base is not called, so the window stays up and no dialog result is set. While Cancel is
// hidden the key does nothing.
void TPopMsgDlg::reject() {
  if (CancelBtn->isVisible()) CancelBtnClick();
}

}  // namespace kb::controls
