/*
 * Checks the captioned message box from its button positions to the answer it gives. The placing
 * tests call the code directly, without showing a window. The modal tests first arm WhenModalShows
 * and then call BigMessageBox, which blocks until the armed action presses or closes something.
 */
#include "controls/dialogs/bigmessg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "controls/dialogs/testing/modal.h"

namespace kb::controls {
namespace {

using testing::WhenModalShows;

TEST(BigMessageButtonLefts, SpreadsButtonsEvenlyOrCentresOne) {
  struct Case {
    int count;
    std::array<int, 4> lefts;
  };
  // The last button starts at 284, as 284 + 81 leaves a margin of 20 in the width of 385. The step
  // is 264 / (count - 1): 264 for two, 132 for three, 88 for four. One button stands at (385 - 81)
  // / 2 = 152. Entries past `count` are not compared.
  const Case cases[] = {
      {1, {152, 108, 196, 284}},
      {2, {20, 284, 548, 812}},
      {3, {20, 152, 284, 416}},
      {4, {20, 108, 196, 284}},
  };
  for (const Case& c : cases) {
    const auto lefts = BigMessageButtonLefts(c.count);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(lefts[static_cast<size_t>(i)], c.lefts[static_cast<size_t>(i)]) << c.count << " buttons, button " << i + 1;
  }
}

TEST(TBigMsgBox, ShowsOnlyTheCaptionedButtonsTheSecondAtTheRightEdge) {
  TBigMsgBox box;
  EXPECT_EQ(box.SetButtonCaptions("Yes", "No", "", ""), 2);
  // isHidden is asked and not isVisible, which would be false for every button while the box
  // itself is not shown.
  EXPECT_FALSE(box.Button1->isHidden());
  EXPECT_FALSE(box.Button2->isHidden());
  EXPECT_TRUE(box.Button3->isHidden());
  EXPECT_TRUE(box.Button4->isHidden());
  EXPECT_EQ(box.Button1->x(), 20);
  EXPECT_EQ(box.Button2->x(), 284);
  EXPECT_EQ(box.Button2->text(), "No");
  EXPECT_EQ(box.width(), 385);
  EXPECT_EQ(box.height(), 91);
}

TEST(BigMessageBox, AnswersTheButtonPressed) {
  for (int pressed = 1; pressed <= 3; ++pressed) {
    // The action must be armed before the call below, which does not return until the box closes.
    WhenModalShows<TBigMsgBox>([pressed](TBigMsgBox* box) {
      EXPECT_EQ(box->windowTitle(), "Replace Recipe");
      // The text is passed with "\r\n" and must reach the label with a plain line break.
      EXPECT_EQ(box->Msg->text(), "Line one\nLine two");
      const std::array<QPushButton*, 3> buttons = {box->Button1, box->Button2, box->Button3};
      buttons[static_cast<size_t>(pressed - 1)]->click();
    });
    EXPECT_EQ(BigMessageBox("Replace Recipe", "Line one\r\nLine two", biQuestion, "Replace", "Skip", "Cancel"), pressed);
  }
}

// Both close() and reject(), the path Escape takes, must give the answer that belongs to no
// button.
TEST(BigMessageBox, ClosedWithoutAButtonAnswersNoButtonsNumber) {
  WhenModalShows<TBigMsgBox>([](TBigMsgBox* box) { box->close(); });
  EXPECT_EQ(BigMessageBox("Kettlebard", "Go on?", biExclamation, "Yes", "No"), kBigMessageClosed);
  WhenModalShows<TBigMsgBox>([](TBigMsgBox* box) { box->reject(); });
  EXPECT_EQ(BigMessageBox("Kettlebard", "Go on?", biNone, "Yes", "No"), kBigMessageClosed);
}

}  // namespace
}  // namespace kb::controls
