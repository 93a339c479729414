/*
 * Builds and runs the dialog that moves a date range by years, months, weeks and days. An arrow
 * click goes to Step, which saves the four amounts, changes one and calls Recompute; that derives
 * the new start and puts the saved amounts back if the start leaves the limits. The new end
 * follows the new start at a distance of Span days. ShowShiftDates supplies the range to work on,
 * and the amounts stay in public fields for the caller to read.
 */
#include "shift.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <cstdint>

#include "controls/dialogs/formkit.h"
#include "controls/dialogs/helpfile.h"

namespace kb::planning {

using controls::FormFont;
using controls::PlaceControl;

namespace {

QLabel* NewLabel(QWidget* parent, const char* text, int left, int top, int width) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  PlaceControl(label, left, top, width, 16);
  return label;
}

// The date in the locale's short date format.
QString ShortDateText(TDateTime date) {
  int year, month, day;
  DecodeDate(date, year, month, day);
  return QLocale().toString(QDate(year, month, day), QLocale::ShortFormat);
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
  UpButton = new QToolButton(this);
  UpButton->setArrowType(Qt::UpArrow);
  // While an arrow is held down it keeps sending clicks, so one long press can make many steps.
  UpButton->setAutoRepeat(true);
  DownButton = new QToolButton(this);
  DownButton->setArrowType(Qt::DownArrow);
  DownButton->setAutoRepeat(true);
}

void TSpinButton::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // With an odd height the lower button takes the spare pixel: 29 is split into 14 and 15.
  const int upper = height() / 2;
  UpButton->setGeometry(0, 0, width(), upper);
  DownButton->setGeometry(0, upper, width(), height() - upper);
}

TfrmShiftMealPlanDates::TfrmShiftMealPlanDates(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Shift Meal Plan Dates"));
  setFont(FormFont("Arial", 8));
  setFixedSize(313, 132);

  lbCurrentRange = NewLabel(this, "Current Range:", 8, 10, 84);
  lbCRDateStart = NewLabel(this, "", 96, 10, 90);
  lbDash1 = NewLabel(this, "--", 190, 10, 14);
  lbCRDateEnd = NewLabel(this, "", 208, 10, 90);
  lbNewRange = NewLabel(this, "New Range:", 8, 32, 84);
  lbNRDateStart = NewLabel(this, "", 96, 32, 90);
  lbDash2 = NewLabel(this, "--", 190, 32, 14);
  lbNRDateEnd = NewLabel(this, "", 208, 32, 90);

  // The entries hold references to the member pointers, so the loop below fills the members
  // themselves. The connect calls further down rely on that.
  struct SpinPlace {
    QLabel*& label;
    TSpinButton*& spin;
    const char* caption;
  };
  SpinPlace places[] = {{lbYear, sbYear, "Year:"},
                        {lbMonth, sbMonth, "Month:"},
                        {lbWeek, sbWeek, "Week:"},
                        {lbDay, sbDay, "Day:"}};
  int left = 8;
  for (SpinPlace& place : places) {
    place.label = NewLabel(this, place.caption, left, 64, 38);
    place.spin = new TSpinButton(this);
    PlaceControl(place.spin, left + 40, 58, 20, 28);
    // The groups start at 8, 84, 160 and 236; the last spin button ends at 296, inside the width
    // of 313.
    left += 76;
  }

  OKBtn = new QPushButton(QStringLiteral("Change &Dates"), this);
  PlaceControl(OKBtn, 8, 98, 97, 26);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cance&l"), this);
  PlaceControl(CancelBtn, 112, 98, 89, 26);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  PlaceControl(HelpBtn, 208, 98, 89, 26);

  connect(sbYear->UpButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbYearUpClick);
  connect(sbYear->DownButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbYearDownClick);
  connect(sbMonth->UpButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbMonthUpClick);
  connect(sbMonth->DownButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbMonthDownClick);
  connect(sbWeek->UpButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbWeekUpClick);
  connect(sbWeek->DownButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbWeekDownClick);
  connect(sbDay->UpButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbDayUpClick);
  connect(sbDay->DownButton, &QToolButton::clicked, this, &TfrmShiftMealPlanDates::sbDayDownClick);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, &TfrmShiftMealPlanDates::HelpBtnClick);

  // Sets the date limits. Until then both are 0 and Recompute would turn back any start after day
  // 0.
  FormCreate();
}

void TfrmShiftMealPlanDates::FormCreate() {
  // Both limits are themselves allowed, since Recompute only rejects dates beyond them.
  LatestDate = EncodeDate(2167, 10, 1);
  EarliestDate = EncodeDate(1967, 10, 1);
  PreviousYears = PreviousMonths = PreviousWeeks = PreviousDays = 0;
  Years = Months = Weeks = Days = 0;
}

void TfrmShiftMealPlanDates::ShowShiftDates(TDateTime start, TDateTime end) {
  CurrentStart = start;
  CurrentEnd = end;
  lbCRDateStart->setText(ShortDateText(start));
  lbCRDateEnd->setText(ShortDateText(end));
  // NewStart needs a value before Recompute runs, because that is the date it falls back to. The
  // amounts are not cleared here, so earlier steps also apply to the newly shown range.
  NewStart = start;
  NewEnd = end;
  // Each date loses its time before the subtraction: 10.75 to 12.25 counts as 2 days, where
  // truncating the difference would give 1.
  Span = static_cast<int32_t>(std::trunc(end) - std::trunc(start));
  Recompute();
}

void TfrmShiftMealPlanDates::ShowShiftDatesYMD(int year1, int month1, int day1, int year2, int month2, int day2) {
  ShowShiftDates(EncodeDate(year1, month1, day1), EncodeDate(year2, month2, day2));
}

void TfrmShiftMealPlanDates::UseForGoToDate() {
  setWindowTitle(QStringLiteral("Go To Meal Plan Date"));
  OKBtn->setText(QStringLiteral("Go to &Date"));
  lbCurrentRange->setText(QStringLiteral("Current Date:"));
  lbNewRange->setText(QStringLiteral("New Date:"));
  HelpContext = kHelpContext;
  // The end labels are only hidden; Recompute still writes their text.
  for (QLabel* label : {lbCRDateEnd, lbNRDateEnd, lbDash1, lbDash2}) label->hide();
}

void TfrmShiftMealPlanDates::HelpBtnClick() { controls::ShowHelpContext(HelpContext); }

void TfrmShiftMealPlanDates::Step(int16_t& amount, int by) {
  // All four are remembered, not only the one that moves, so that a step taken back leaves the
  // amounts matching the range on show.
  PreviousYears = Years;
  PreviousMonths = Months;
  PreviousWeeks = Weeks;
  PreviousDays = Days;
  // The sum is made in int, so a step up from 32767 is seen as out of range and dropped instead of
  // wrapping around.
  const int stepped = amount + by;
  if (stepped < INT16_MIN || stepped > INT16_MAX) return;
  amount = static_cast<int16_t>(stepped);
  Recompute();
}

void TfrmShiftMealPlanDates::Recompute() {
  const TDateTime oldStart = NewStart;
  // The start is worked out afresh from CurrentStart with all four amounts, not by moving
  // NewStart, so a step up and a step down lead back to the same date.
  NewStart = IncDate(CurrentStart, Years, Months, Weeks, Days);
  if (NewStart < EarliestDate || NewStart > LatestDate) {
    // With a current start of 1 October 2167, a click on day up makes Days 1 and the start too
    // late; NewStart and Days then return to their former values.
    NewStart = oldStart;
    Years = PreviousYears;
    Months = PreviousMonths;
    Weeks = PreviousWeeks;
    Days = PreviousDays;
  }
  // Only the start is held to the limits; the end may lie past LatestDate.
  NewEnd = AddDays(NewStart, Span);
  lbNRDateStart->setText(ShortDateText(NewStart));
  lbNRDateEnd->setText(ShortDateText(NewEnd));
}

}  // namespace kb::planning
