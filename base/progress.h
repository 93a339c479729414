#pragma once
// The progress protocol every long operation follows: show the shared pop-up with a text,
// update its text and gauge, poll Cancel (which also dispatches pending messages, so windows
// stay alive), hide it. Uses nest to any depth: an operation that runs inside another one's
// pop-up keeps that pop-up and gives its text back when it ends; the window disabled by the
// outermost show is enabled again only when that outermost use ends. Everything draws through
// the installed platform::ProgressView; with none installed nothing shows and Cancel is never
// reported.
#include <string_view>

#include "platform/progressview.h"

namespace kb {

// Shows the pop-up with `text`, disabling `window` (or none) while it shows. Inside a use that
// is still showing, only the text changes.
void ShowProgress(platform::WindowHandle window, std::string_view text, bool showCancel, bool showGauge);

void SetProgressText(std::string_view text);

// Sets the gauge to `percent` (held to 0..100) when it is not already there.
void SetProgressPercent(int percent);

// Dispatches pending messages and reports whether Cancel was pressed; false when not showing.
bool ProgressCancelled();

// The Cancel button was pressed.
void CancelProgress();

// The pop-up became the active window; an earlier Cancel no longer counts.
void ProgressActivated();

// Ends the innermost use: an outer use gets its text back, the outermost one hides the pop-up
// and enables and activates the window it disabled.
void HideProgress();

// True while the pop-up shows.
bool ProgressVisible();

// Dispatches every pending message of the user-interface thread.
void PumpMessages();

void ShowHourglass();
void RestoreCursor();

// Waits `ms` milliseconds by polling the tick count; also ends after 50000 polls in a row that
// saw the tick count stand still. ms <= 0 returns at once.
void DelayMs(int ms);

}  // namespace kb
