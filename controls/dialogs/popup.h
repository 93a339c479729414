#pragma once
// The progress pop-up: the one shared window with a centred message, an optional gauge and an
// optional Cancel button. It is the window side of the progress protocol (base/progress.h):
// made once at start-up, it installs itself as the progress view for its lifetime.
#include <QDialog>

#include "platform/progressview.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kb::controls {

class TPopMsgDlg : public QDialog, public platform::ProgressView {
  Q_OBJECT

 public:
  explicit TPopMsgDlg(QWidget* parent = nullptr);
  ~TPopMsgDlg() override;

  QFrame* Bevel1;
  QLabel* Msg;
  QProgressBar* Gauge1;
  QPushButton* CancelBtn;
  bool Cancelled = false;

  // The pop-up became the active window: an earlier Cancel no longer counts.
  void FormActivate();
  void CancelBtnClick();

  // platform::ProgressView
  void SetText(std::string_view text) override;
  void SetCancelVisible(bool visible) override;
  void SetGaugeVisible(bool visible) override;
  platform::ProgressMetrics Metrics() const override;
  void SetClientHeight(int height) override;
  void SetCancelTop(int top) override;
  void SetGaugePosition(int percent) override;
  void ShowOnTop() override;
  void Repaint() override;
  void Hide() override;
  void PumpMessages() override;
  void SetWaitCursor(bool wait) override;
  void EnableWindow(platform::WindowHandle window, bool enable) override;
  void ActivateWindow(platform::WindowHandle window) override;

  // Escape is the Cancel key: it presses Cancel when that shows and never closes the pop-up.
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  platform::ProgressView* previousView_ = nullptr;
  bool waitCursor_ = false;
  bool placed_ = false;
};

}  // namespace kb::controls
