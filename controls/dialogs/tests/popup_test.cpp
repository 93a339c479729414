/*
 * Tests a progress pop-up mostly through ShowProgress, SetProgressPercent, HideProgress and
 * ProgressCancelled, which are never handed the pop-up. They reach it because a TPopMsgDlg is the
 * installed progress view while it lives, so the tests build one before calling them.
 */
#include "controls/dialogs/popup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "base/progress.h"

namespace kb::controls {
namespace {

TEST(TPopMsgDlg, IsTheProgressViewWhileItLives) {
  platform::ProgressView* before = platform::InstalledProgressView();
  {
    TPopMsgDlg popup;
    EXPECT_EQ(platform::InstalledProgressView(), &popup);
  }
  EXPECT_EQ(platform::InstalledProgressView(), before);
}

TEST(TPopMsgDlg, ShowsTextGaugeAndCancelSizedByTheProtocol) {
  TPopMsgDlg popup;
  QWidget owner;
  ShowProgress(&owner, "Copying recipes\r\nPlease wait...", true, true);
  EXPECT_TRUE(popup.isVisible());
  EXPECT_FALSE(owner.isEnabled());
  EXPECT_EQ(popup.Msg->text(), "Copying recipes\nPlease wait...");
  EXPECT_FALSE(popup.Gauge1->isHidden());
  EXPECT_FALSE(popup.CancelBtn->isHidden());
  EXPECT_EQ(popup.height(), 8 + 57 + 24 + 5 + 27 + 7 + 5);
  // The parts above add up to 133, which puts the top of the button at 133 - 27 - 3 = 103.
  EXPECT_EQ(popup.CancelBtn->y(), popup.height() - 27 - 3);
  SetProgressPercent(40);
  EXPECT_EQ(popup.Gauge1->value(), 40);
  HideProgress();
  EXPECT_FALSE(popup.isVisible());
  EXPECT_TRUE(owner.isEnabled());
}

TEST(TPopMsgDlg, WithoutGaugeOrCancelOnlyTheMessageShows) {
  TPopMsgDlg popup;
  ShowProgress(nullptr, "Searching for Cookbooks\r\nPlease wait...", false, false);
  EXPECT_TRUE(popup.Gauge1->isHidden());
  EXPECT_TRUE(popup.CancelBtn->isHidden());
  // Hiding both parts takes 24 + 5 + 27 + 7 = 63 off the full height of 133, leaving 70.
  EXPECT_EQ(popup.height(), 8 + 57 + 5);
  HideProgress();
}

TEST(TPopMsgDlg, CancelCountsUntilThePopUpIsActivatedAgain) {
  TPopMsgDlg popup;
  ShowProgress(nullptr, "Printing", true, false);
  QCoreApplication::processEvents();  // the activation the show asked for
  EXPECT_FALSE(ProgressCancelled());
  // The click must follow the processEvents above: an activation clears the flag, so one still
  // queued could wipe out this cancel.
  popup.CancelBtn->click();
  EXPECT_TRUE(popup.Cancelled);
  EXPECT_TRUE(ProgressCancelled());
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&popup, &activate);
  EXPECT_FALSE(popup.Cancelled);
  EXPECT_FALSE(ProgressCancelled());
  HideProgress();
}

TEST(TPopMsgDlg, EscapePressesCancelAndKeepsThePopUp) {
  TPopMsgDlg popup;
  ShowProgress(nullptr, "Importing", true, true);
  QCoreApplication::processEvents();
  // QDialog turns Escape into reject(), so this call stands for the key press.
  popup.reject();
  EXPECT_TRUE(ProgressCancelled());
  EXPECT_TRUE(popup.isVisible());
  HideProgress();
}

}  // namespace
}  // namespace kb::controls
