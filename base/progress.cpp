/*
 * Drives one shared progress pop-up through the installed view. ShowProgress opens it or, when it
 * is already open, starts a nested use, and each use must be closed by one HideProgress. The
 * texts, nesting depth, cancel flag and gauge position live in a single gState that every function
 * reaches through View(), which first checks that the state belongs to the current view. Between
 * show and hide, callers update text and gauge and poll ProgressCancelled.
 */
#include "progress.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/systemres.h"

namespace kb {
namespace {

using platform::ProgressView;

struct ProgressState {
  ProgressView* view = nullptr;  // the view this state belongs to
  std::string text;
  std::vector<std::string> outerTexts;  // one per enclosing use, innermost last
  // Zero means no pop-up is showing. While one shows, outerTexts holds depth - 1 entries.
  int depth = 0;
  platform::WindowHandle disabledWindow = nullptr;
  bool cancelled = false;
  // The last position sent to the view, kept so that an unchanged percent costs no repaint.
  int gaugePosition = 0;
};

// No lock protects this state, so calls must not overlap on several threads.
ProgressState gState;

// The installed view, with the state reset whenever another view is installed, so a view never
// inherits a use begun on an earlier one.
ProgressView* View() {
  ProgressView* view = platform::InstalledProgressView();
  if (view != gState.view) {
    // This also sets the depth to 0, so a HideProgress left over from a use on the earlier view
    // does nothing.
    gState = ProgressState{};
    gState.view = view;
  }
  return view;
}

// View() has to run before the depth is read; otherwise the depth could still belong to an earlier
// view.
ProgressView* ShowingView() {
  ProgressView* view = View();
  return view != nullptr && gState.depth > 0 ? view : nullptr;
}

}  // namespace

void ShowProgress(platform::WindowHandle window, std::string_view text, bool showCancel, bool showGauge) {
  ProgressView* view = View();
  if (view == nullptr) return;
  // A nested use ignores `window`, `showCancel` and `showGauge` and leaves the cancel flag alone,
  // so a Cancel pressed during the outer use still counts. With "Copying" showing and "Reading"
  // nested, outerTexts becomes {"Copying"} and the depth 2.
  if (gState.depth > 0) {
    gState.outerTexts.push_back(gState.text);
    ++gState.depth;
    gState.text = text;
    view->SetText(text);
    return;
  }
  gState.outerTexts.clear();
  gState.depth = 1;
  gState.text = text;
  view->SetText(text);
  view->SetCancelVisible(showCancel);
  view->SetGaugeVisible(showGauge);
  const platform::ProgressMetrics metrics = view->Metrics();
  // With labelTop 10, labelHeight 20, gaugeHeight 15 and buttonHeight 25, both parts shown, the
  // height is 10 + 20 + 20 + 32 + 5 = 87 and the button's top is 87 - 25 - 3 = 59.
  const int clientHeight = metrics.labelTop + metrics.labelHeight + (showGauge ? metrics.gaugeHeight + 5 : 0) +
                           (showCancel ? metrics.buttonHeight + 7 : 0) + 5;
  view->SetClientHeight(clientHeight);
  view->SetCancelTop(clientHeight - metrics.buttonHeight - 3);
  gState.disabledWindow = window;
  if (window != nullptr) view->EnableWindow(window, false);
  view->ShowOnTop();
  // Clears a Cancel left from an earlier use, which would otherwise end the new operation at its
  // first poll.
  ProgressActivated();
  if (showGauge) {
    gState.gaugePosition = 0;
    view->SetGaugePosition(0);
  }
}

void SetProgressText(std::string_view text) {
  ProgressView* view = ShowingView();
  if (view == nullptr) return;
  gState.text = text;
  view->SetText(text);
  view->Repaint();
}

void SetProgressPercent(int percent) {
  ProgressView* view = ShowingView();
  if (view == nullptr) return;
  // Clamped before the comparison, so 150 after 100 counts as no change.
  percent = std::clamp(percent, 0, 100);
  if (gState.gaugePosition == percent) return;
  gState.gaugePosition = percent;
  view->SetGaugePosition(percent);
  view->Repaint();
}

bool ProgressCancelled() {
  ProgressView* view = ShowingView();
  if (view == nullptr) return false;
  // Pumping comes first so that a CancelProgress call made while messages are dispatched is seen
  // by this same poll. Reading does not clear the flag: later polls report it too, until
  // ProgressActivated.
  view->PumpMessages();
  return gState.cancelled;
}

void CancelProgress() {
  // Called for its reset alone: if another view was installed meanwhile, a flag set before the
  // reset would be wiped by the next View().
  View();
  gState.cancelled = true;
}

void ProgressActivated() {
  View();
  gState.cancelled = false;
}

void HideProgress() {
  ProgressView* view = ShowingView();
  if (view == nullptr) return;
  --gState.depth;
  if (gState.depth > 0) {
    // The text saved last belongs to the use directly around the one that ends.
    gState.text = std::move(gState.outerTexts.back());
    gState.outerTexts.pop_back();
    view->SetText(gState.text);
    view->Repaint();
    return;
  }
  gState.outerTexts.clear();
  if (platform::WindowHandle window = gState.disabledWindow; window != nullptr) {
    // The field is cleared before the view is called. The window is enabled before it is
    // activated, and both happen before the pop-up hides.
    gState.disabledWindow = nullptr;
    view->EnableWindow(window, true);
    view->ActivateWindow(window);
  }
  view->Hide();
}

bool ProgressVisible() { return ShowingView() != nullptr; }

void PumpMessages() {
  if (ProgressView* view = View()) view->PumpMessages();
}

void ShowHourglass() {
  if (ProgressView* view = View()) view->SetWaitCursor(true);
}

void RestoreCursor() {
  if (ProgressView* view = View()) view->SetWaitCursor(false);
}

void DelayMs(int ms) {
  if (ms <= 0) return;
  platform::SystemResources& resources = platform::Resources();
  const uint32_t start = resources.TickCount();
  uint32_t last = start;
  int stillPolls = 0;
  for (;;) {
    const uint32_t now = resources.TickCount();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    if (now - start >= static_cast<uint32_t>(ms)) return;
    if (now == last) {
      // Keeps a tick count that has stopped from holding the loop forever; each change of the
      // count restarts the tally.
      if (++stillPolls >= 50000) return;
    } else {
      stillPolls = 0;
      last = now;
    }
    resources.PauseBetweenPolls();
  }
}

}  // namespace kb
