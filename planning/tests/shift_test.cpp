/*
 * Drives the dialog that moves a meal plan's dates by years, months, weeks and days, through its
 * spin buttons and click handlers. Each test first calls ShowShiftDatesYMD to set the range, then
 * steps the amounts and reads NewStart, NewEnd and the labels. The new end follows from the new
 * start plus Span, and a step that would take the start out of the allowed dates is undone. The
 * last test covers the single-date form of the same dialog.
 */
#include "planning/shift.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <vector>

namespace kb::planning {
namespace {

// The labels are compared as US short dates such as "1/31/96", so the default locale is fixed
// here. It is shared by the whole process and must be put back afterwards.
class ShiftDates : public testing::Test {
 protected:
  void SetUp() override {
    savedLocale_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override { QLocale::setDefault(savedLocale_); }

  // Comparing all four amounts at once also shows that a click left the other three alone.
  static std::vector<int> Amounts(const TfrmShiftMealPlanDates& dialog) {
    return {dialog.Years, dialog.Months, dialog.Weeks, dialog.Days};
  }

  QLocale savedLocale_;
};

TEST_F(ShiftDates, ShowsTheRangeAndStartsWithNoDistance) {
  TfrmShiftMealPlanDates dialog;
  dialog.ShowShiftDatesYMD(1996, 1, 31, 1996, 2, 10);
  EXPECT_EQ(dialog.windowTitle(), "Shift Meal Plan Dates");
  EXPECT_EQ(dialog.Span, 10);
  EXPECT_EQ(dialog.lbCRDateStart->text(), "1/31/96");
  EXPECT_EQ(dialog.lbCRDateEnd->text(), "2/10/96");
  EXPECT_EQ(dialog.lbNRDateStart->text(), "1/31/96");
  EXPECT_EQ(Amounts(dialog), (std::vector<int>{0, 0, 0, 0}));
}

// One month on from January 31 is day 31 of February, which had 29 days in 1996, so the start runs
// over to March 2. The end is that start plus the 10-day span, March 12, and not February 10 moved
// by a month.
TEST_F(ShiftDates, AMonthFromTheLastOfJanuaryRollsIntoMarch) {
  TfrmShiftMealPlanDates dialog;
  dialog.ShowShiftDatesYMD(1996, 1, 31, 1996, 2, 10);
  dialog.sbMonth->UpButton->click();
  EXPECT_EQ(dialog.NewStart, EncodeDate(1996, 3, 2));
  EXPECT_EQ(dialog.NewEnd, EncodeDate(1996, 3, 12));
  EXPECT_EQ(dialog.lbNRDateStart->text(), "3/2/96");
  EXPECT_EQ(dialog.lbNRDateEnd->text(), "3/12/96");
  EXPECT_EQ(Amounts(dialog), (std::vector<int>{0, 1, 0, 0}));
}

// March 7, 1996 less a year, plus 14 days, less one day gives March 20, 1995.
TEST_F(ShiftDates, EachSpinButtonMovesItsOwnAmount) {
  TfrmShiftMealPlanDates dialog;
  dialog.ShowShiftDatesYMD(1996, 3, 7, 1996, 3, 7);
  dialog.sbYear->DownButton->click();
  dialog.sbWeek->UpButton->click();
  dialog.sbWeek->UpButton->click();
  dialog.sbDay->DownButton->click();
  EXPECT_EQ(Amounts(dialog), (std::vector<int>{-1, 0, 2, -1}));
  EXPECT_EQ(dialog.NewStart, EncodeDate(1995, 3, 20));
}

// Only the start is held between October 1, 1967 and October 1, 2167. From September 25 six steps
// reach the limit, and the seventh leaves Days at 6.
TEST_F(ShiftDates, TheNewStartStaysWithinTheAllowedDates) {
  TfrmShiftMealPlanDates dialog;
  dialog.ShowShiftDatesYMD(1967, 10, 1, 1967, 10, 5);
  dialog.sbDayDownClick();
  EXPECT_EQ(dialog.NewStart, EncodeDate(1967, 10, 1));
  EXPECT_EQ(dialog.lbNRDateStart->text(), "10/1/67");
  EXPECT_EQ(dialog.Days, 0);

  dialog.ShowShiftDatesYMD(2167, 9, 25, 2167, 10, 5);
  for (int i = 0; i < 6; ++i) dialog.sbDayUpClick();
  EXPECT_EQ(dialog.NewStart, EncodeDate(2167, 10, 1));
  EXPECT_EQ(dialog.NewEnd, EncodeDate(2167, 10, 11));  // the end may pass the latest date
  dialog.sbDayUpClick();
  EXPECT_EQ(dialog.NewStart, EncodeDate(2167, 10, 1));
  EXPECT_EQ(dialog.Days, 6);
}

TEST_F(ShiftDates, AStepTakenBackKeepsTheOtherAmounts) {
  TfrmShiftMealPlanDates dialog;
  dialog.ShowShiftDatesYMD(1968, 10, 1, 1968, 10, 1);
  dialog.sbYearDownClick();  // 1 October 1967, the earliest date
  dialog.sbDayDownClick();   // refused
  EXPECT_EQ(Amounts(dialog), (std::vector<int>{-1, 0, 0, 0}));
  EXPECT_EQ(dialog.NewStart, EncodeDate(1967, 10, 1));
}

TEST_F(ShiftDates, GoToDateShowsOneDateAndMovesByTheYear) {
  TfrmShiftMealPlanDates dialog;
  dialog.UseForGoToDate();
  dialog.ShowShiftDatesYMD(1996, 3, 7, 1996, 3, 7);
  EXPECT_EQ(dialog.windowTitle(), "Go To Meal Plan Date");
  EXPECT_EQ(dialog.OKBtn->text(), "Go to &Date");
  EXPECT_EQ(dialog.lbCurrentRange->text(), "Current Date:");
  EXPECT_EQ(dialog.lbNewRange->text(), "New Date:");
  // Children of a window that is not on screen are not visible anyway, so isHidden is what tells
  // that these labels were hidden themselves.
  for (QLabel* hidden : {dialog.lbCRDateEnd, dialog.lbNRDateEnd, dialog.lbDash1, dialog.lbDash2})
    EXPECT_TRUE(hidden->isHidden());
  dialog.sbYear->UpButton->click();
  EXPECT_EQ(dialog.lbNRDateStart->text(), "3/7/97");
  EXPECT_EQ(Amounts(dialog), (std::vector<int>{1, 0, 0, 0}));
}

}  // namespace
}  // namespace kb::planning
