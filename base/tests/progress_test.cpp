/*
 * Checks the progress pop-up, its cancel state and DelayMs. A RecordingProgressView in scope
 * receives what the progress functions do and counts it. ShowProgress and HideProgress work as a
 * stack shared by the whole process: the outermost show sets up the pop-up, inner ones change its
 * text, and the last hide closes it. Tests therefore hide as often as they show.
 */
#include "base/progress.h"

#include <gtest/gtest.h>

#include "platform/testing/recordingsinks.h"

namespace kb {
namespace {

using platform::WindowHandle;
using platform::testing::RecordingProgressView;
using platform::testing::SettableSystemResources;

// These variables exist for their addresses, which serve as two different window handles.
int mainWindow = 0;
int cookbookWindow = 0;
WindowHandle const kMain = &mainWindow;
WindowHandle const kCookbook = &cookbookWindow;

// The window given by the outermost call is disabled until the last hide and then activated once.
// The window of the inner call, kCookbook, is neither disabled nor activated.
TEST(Progress, NestedUsesGiveBackTheOuterTextsInTurn) {
  RecordingProgressView view;
  ShowProgress(kMain, "A", true, true);
  ShowProgress(nullptr, "B", false, false);
  ShowProgress(kCookbook, "C", false, false);
  EXPECT_EQ(view.text, "C");
  EXPECT_EQ(view.disabledWindows, std::set<WindowHandle>{kMain});

  HideProgress();
  EXPECT_EQ(view.text, "B");
  HideProgress();
  EXPECT_EQ(view.text, "A");
  EXPECT_TRUE(view.visible);
  EXPECT_EQ(view.disabledWindows, std::set<WindowHandle>{kMain});
  EXPECT_TRUE(view.activatedWindows.empty());

  HideProgress();
  EXPECT_FALSE(view.visible);
  EXPECT_FALSE(ProgressVisible());
  EXPECT_TRUE(view.disabledWindows.empty());
  EXPECT_EQ(view.activatedWindows, std::vector<WindowHandle>{kMain});

  // One hide too many does nothing; in particular it does not activate the window again.
  HideProgress();
  EXPECT_EQ(view.activatedWindows.size(), 1u);
  EXPECT_EQ(view.shows, 1);
}

TEST(Progress, NestedShowChangesOnlyTheText) {
  RecordingProgressView view;
  ShowProgress(kMain, "Copying cookbook, please wait...", true, true);
  SetProgressPercent(40);
  const int height = view.clientHeight;
  ShowProgress(nullptr, "Reading Recipe names", false, false);
  EXPECT_TRUE(view.cancelVisible);
  EXPECT_TRUE(view.gaugeVisible);
  EXPECT_EQ(view.clientHeight, height);
  EXPECT_EQ(view.gaugePosition, 40);
  EXPECT_EQ(view.shows, 1);
  // Replaces the text of the inner use, so the hide still brings back the outer one.
  SetProgressText("Reading Recipe names from cookbook\r\nSoups");
  HideProgress();
  EXPECT_EQ(view.text, "Copying cookbook, please wait...");
  HideProgress();
}

// The bare pop-up is 70 high; the gauge adds 29 and the cancel button 34, so both give 133. The
// button's top is 30 above the lower edge in each row, as in 133 - 103, even when it is hidden.
TEST(Progress, PopUpIsSizedForItsGaugeAndCancelButton) {
  struct Case {
    bool cancel;
    bool gauge;
    int clientHeight;
    int cancelTop;
    int gaugeSets;
  };
  for (const Case& c : {Case{false, false, 70, 40, 0}, Case{false, true, 99, 69, 1}, Case{true, false, 104, 74, 0},
                        Case{true, true, 133, 103, 1}}) {
    RecordingProgressView view;
    ShowProgress(nullptr, "Working", c.cancel, c.gauge);
    EXPECT_EQ(view.cancelVisible, c.cancel);
    EXPECT_EQ(view.gaugeVisible, c.gauge);
    EXPECT_EQ(view.clientHeight, c.clientHeight) << c.cancel << c.gauge;
    EXPECT_EQ(view.cancelTop, c.cancelTop) << c.cancel << c.gauge;
    EXPECT_EQ(view.gaugeSets, c.gaugeSets);
    EXPECT_TRUE(view.visible);
    HideProgress();
  }
}

// Without a visible pop-up the poll answers at once and pumps no messages.
TEST(Progress, CancelIsNotPolledWhileNothingShows) {
  RecordingProgressView view;
  CancelProgress();
  EXPECT_FALSE(ProgressCancelled());
  ShowProgress(nullptr, "A", true, false);
  HideProgress();
  CancelProgress();
  EXPECT_FALSE(ProgressCancelled());
  EXPECT_EQ(view.pumps, 0);
}

TEST(Progress, CancelPressedDuringThePollCountsUntilThePopUpShowsAgain) {
  RecordingProgressView view;
  ShowProgress(kMain, "Deleting 3 recipe(s)...", true, true);
  EXPECT_FALSE(ProgressCancelled());
  // The press arrives while the poll handles messages, so ProgressCancelled has to pump first and
  // look at the flag afterwards to report it in the same call.
  view.onPump = [] { CancelProgress(); };
  EXPECT_TRUE(ProgressCancelled());
  view.onPump = nullptr;
  EXPECT_TRUE(ProgressCancelled());
  ShowProgress(nullptr, "Inner", false, false);
  // A nested show keeps the cancel state, so an inner step cannot hide that the user has
  // cancelled.
  EXPECT_TRUE(ProgressCancelled());
  HideProgress();
  HideProgress();
  // One pump for each of the four polls, also after the cancel was known.
  EXPECT_EQ(view.pumps, 4);

  ShowProgress(kMain, "Again", true, false);
  EXPECT_FALSE(ProgressCancelled());
  CancelProgress();
  // Activating the pop-up clears a cancel, just as a new outermost show does.
  ProgressActivated();
  EXPECT_FALSE(ProgressCancelled());
  HideProgress();
}

// Showing sets the gauge to 0, the first of three sets. Setting 0 again changes nothing, 40 twice
// counts once, and 250 is limited to 100, so the 100 after it is no move either.
TEST(Progress, GaugeIsSetOnlyWhenItMoves) {
  RecordingProgressView view;
  SetProgressPercent(50);
  EXPECT_EQ(view.gaugeSets, 0);

  ShowProgress(nullptr, "Exporting 12 recipes.", true, true);
  EXPECT_EQ(view.gaugeSets, 1);
  const int repaints = view.repaints;
  SetProgressPercent(0);
  EXPECT_EQ(view.gaugeSets, 1);
  SetProgressPercent(40);
  SetProgressPercent(40);
  EXPECT_EQ(view.gaugeSets, 2);
  EXPECT_EQ(view.gaugePosition, 40);
  // The repeated 40 causes no second repaint.
  EXPECT_EQ(view.repaints, repaints + 1);
  SetProgressPercent(250);
  SetProgressPercent(100);
  EXPECT_EQ(view.gaugePosition, 100);
  EXPECT_EQ(view.gaugeSets, 3);
  HideProgress();
}

TEST(Progress, TextChangesOnlyWhileShowing) {
  RecordingProgressView view;
  SetProgressText("ignored");
  EXPECT_EQ(view.text, "");
  ShowProgress(nullptr, "A", false, false);
  const int repaints = view.repaints;
  SetProgressText("B");
  EXPECT_EQ(view.text, "B");
  EXPECT_EQ(view.repaints, repaints + 1);
  HideProgress();
}

// With no view in scope the calls must still return normally, and no cancel is kept.
TEST(Progress, WithoutAViewNothingShowsAndCancelIsNeverReported) {
  ShowProgress(kMain, "A", true, true);
  CancelProgress();
  EXPECT_FALSE(ProgressVisible());
  EXPECT_FALSE(ProgressCancelled());
  SetProgressPercent(10);
  PumpMessages();
  ShowHourglass();
  HideProgress();
}

// The inner block ends the first view while its pop-up is up and cancelled. Nesting, cancel state
// and disabled window must go with it, or the second view would treat its show as nested.
TEST(Progress, AnotherViewStartsWithoutTheEarlierUse) {
  {
    RecordingProgressView first;
    ShowProgress(kMain, "Left showing", true, true);
    CancelProgress();
  }
  RecordingProgressView second;
  EXPECT_FALSE(ProgressVisible());
  ShowProgress(nullptr, "Fresh", false, false);
  EXPECT_EQ(second.shows, 1);
  EXPECT_FALSE(ProgressCancelled());
  HideProgress();
  EXPECT_FALSE(second.visible);
  EXPECT_TRUE(second.disabledWindows.empty());
  EXPECT_TRUE(second.activatedWindows.empty());
}

TEST(Progress, PumpAndCursorGoToTheView) {
  RecordingProgressView view;
  PumpMessages();
  EXPECT_EQ(view.pumps, 1);
  ShowHourglass();
  EXPECT_TRUE(view.waitCursor);
  RestoreCursor();
  EXPECT_FALSE(view.waitCursor);
}

// The first read gives the start and the wait ends once the difference reaches ms: with step 5,
// 1000, 1005 and 1010 make three reads. The start 0xFFFFFFF8 passes through zero during the wait,
// so the difference must be unsigned. Zero or negative times read nothing.
TEST(DelayMs, WaitsUntilTheTickCountHasMoved) {
  struct Case {
    uint32_t startTick;
    uint32_t step;
    int ms;
    int reads;
  };
  for (const Case& c : {Case{1000, 1, 10, 11}, Case{1000, 5, 10, 3}, Case{0xFFFFFFF8u, 1, 16, 17},
                        Case{1000, 1, 0, 0}, Case{1000, 1, -5, 0}}) {
    SettableSystemResources resources;
    resources.tick = c.startTick;
    resources.tickStep = c.step;
    DelayMs(c.ms);
    EXPECT_EQ(resources.tickReads, c.reads) << c.startTick << " " << c.ms;
  }
}

// The tick does not advance unless a step is set. After the starting read, 50000 reads without
// movement end the wait, which would otherwise never finish.
TEST(DelayMs, EndsWhenTheTickCountStandsStill) {
  SettableSystemResources resources;
  DelayMs(100);
  EXPECT_EQ(resources.tickReads, 1 + 50000);
}

}  // namespace
}  // namespace kb
