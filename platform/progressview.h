#pragma once
// The window side of the progress pop-up: the one shared pop-up with a message, an optional
// gauge and an optional Cancel button, plus the message pump and the wait cursor. The protocol
// that drives it (base/progress.h) is plain C++; the program installs its pop-up form here at
// start-up and tests install a recording view (platform/testing/recordingsinks.h). With no view
// installed the protocol shows nothing and never reports Cancel.
#include <string_view>

namespace kb::platform {

// A window of the program as the window side knows it (a QWidget*); opaque to plain C++.
using WindowHandle = void*;

// The pop-up's fixed geometry, from which the protocol sizes it.
struct ProgressMetrics {
  int labelTop = 0;
  int labelHeight = 0;
  int gaugeHeight = 0;
  int buttonHeight = 0;
};

class ProgressView {
 public:
  virtual ~ProgressView() = default;

  virtual void SetText(std::string_view text) = 0;  // Windows-1252, "\r\n" breaks the line
  virtual void SetCancelVisible(bool visible) = 0;
  virtual void SetGaugeVisible(bool visible) = 0;
  virtual ProgressMetrics Metrics() const = 0;
  virtual void SetClientHeight(int height) = 0;
  virtual void SetCancelTop(int top) = 0;
  virtual void SetGaugePosition(int percent) = 0;  // 0..100
  virtual void ShowOnTop() = 0;                     // show, repaint and bring to the front
  virtual void Repaint() = 0;
  virtual void Hide() = 0;

  // Dispatches every pending message of the user-interface thread until none is left.
  virtual void PumpMessages() = 0;
  virtual void SetWaitCursor(bool wait) = 0;
  virtual void EnableWindow(WindowHandle window, bool enable) = 0;
  virtual void ActivateWindow(WindowHandle window) = 0;
};

// The installed view, or nullptr.
ProgressView* InstalledProgressView();

// Installs `view` (nullptr removes it); returns the one it replaces.
ProgressView* InstallProgressView(ProgressView* view);

}  // namespace kb::platform
