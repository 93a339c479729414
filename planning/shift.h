#pragma once
// TfrmShiftMealPlanDates: the modal dialog in which the user picks a distance in years, months,
// weeks and days with spin buttons while it shows the current range of dates and the range the
// distance leads to. The new start is held between 1 October 1967 and 1 October 2167; a step
// that would leave that range is taken back. After OK the caller reads Years, Months, Weeks and
// Days. The same dialog, relabelled by UseForGoToDate, picks the distance for Go To Meal Plan
// Date.
#include <QDialog>
#include <QWidget>
#include <cstdint>

#include "base/dates.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace kb::planning {

// Two arrow buttons, one above the other.
class TSpinButton : public QWidget {
 public:
  explicit TSpinButton(QWidget* parent = nullptr);

  QToolButton* UpButton;
  QToolButton* DownButton;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TfrmShiftMealPlanDates : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 146;

  explicit TfrmShiftMealPlanDates(QWidget* parent = nullptr);

  // Fills the dialog with the range from `start` to `end` (date-times).
  void ShowShiftDates(TDateTime start, TDateTime end);
  void ShowShiftDatesYMD(int year1, int month1, int day1, int year2, int month2, int day2);
  // The labels, captions and help of Go To Meal Plan Date: one date, no end dates or dashes.
  void UseForGoToDate();

  TDateTime CurrentStart = 0;
  TDateTime CurrentEnd = 0;
  TDateTime NewStart = 0;
  TDateTime NewEnd = 0;
  int32_t Span = 0;  // whole days from CurrentStart to CurrentEnd
  TDateTime LatestDate = 0;
  TDateTime EarliestDate = 0;
  int16_t PreviousYears = 0, PreviousMonths = 0, PreviousWeeks = 0, PreviousDays = 0;
  int16_t Years = 0, Months = 0, Weeks = 0, Days = 0;
  int HelpContext = kHelpContext;

  QLabel* lbCurrentRange;
  QLabel* lbNewRange;
  QLabel* lbCRDateStart;
  QLabel* lbCRDateEnd;
  QLabel* lbNRDateStart;
  QLabel* lbNRDateEnd;
  QLabel* lbDash1;
  QLabel* lbDash2;
  QLabel* lbYear;
  QLabel* lbMonth;
  QLabel* lbWeek;
  QLabel* lbDay;
  TSpinButton* sbYear;
  TSpinButton* sbMonth;
  TSpinButton* sbWeek;
  TSpinButton* sbDay;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBtn;

  void FormCreate();
  void sbYearUpClick() { Step(Years, 1); }
  void sbYearDownClick() { Step(Years, -1); }
  void sbMonthUpClick() { Step(Months, 1); }
  void sbMonthDownClick() { Step(Months, -1); }
  void sbWeekUpClick() { Step(Weeks, 1); }
  void sbWeekDownClick() { Step(Weeks, -1); }
  void sbDayUpClick() { Step(Days, 1); }
  void sbDayDownClick() { Step(Days, -1); }
  void HelpBtnClick();

 private:
  // Moves one amount by `by` and recomputes the new range.
  void Step(int16_t& amount, int by);
  // The new range from the amounts; a start outside the allowed dates takes the step back.
  void Recompute();
};

}  // namespace kb::planning
