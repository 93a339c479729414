#pragma once
// TCalendarGrid: the month calendar of the meal plan. Seven columns, Sunday to Saturday, and six
// rows of day cells show the month of CalendarDate; each day cell shows its number at its top
// left in NumberFont, and OnDrawCell then draws the day's contents below it. Cells before the
// 1st and after the month's last day show the button face and cannot become current; making a
// day cell current (by key or mouse) makes it the Day. Year, Month and Day keep the date valid:
// a day beyond the month's length is cut to it, and values of 0 or less (or a month above 12)
// are ignored.
#include <QColor>
#include <QFont>
#include <functional>

#include "base/dates.h"
#include "controls/strgrid.h"

namespace kb::controls {

class TCustomCalendarGrid : public TCustomDrawGrid {
  Q_OBJECT

 public:
  explicit TCustomCalendarGrid(QWidget* parent = nullptr);

  TDateTime CalendarDate() const { return FCalendarDate; }
  // Lays the month out, repaints and fires OnChange.
  void SetCalendarDate(TDateTime date);
  int Year() const;
  int Month() const;
  int Day() const;
  // These fire no OnChange.
  void SetYear(int year) { SetDatePart(1, year); }
  void SetMonth(int month) { SetDatePart(2, month); }
  void SetDay(int day) { SetDatePart(3, day); }

  // Weekday of the shown month's 1st, 0 = Sunday.
  int MonthOffset() const { return FMonthOffset; }
  // The day shown in a cell; -1 outside the month.
  int DayAtCell(int col, int row) const;

  const QFont& NumberFont() const { return FNumberFont; }
  QColor NumberColor() const { return FNumberColor; }
  void SetNumberFont(const QFont& font, const QColor& color);

  std::function<void(TCustomCalendarGrid& sender)> OnChange;

 protected:
  // The month's offset from its 1st; the current cell goes to the day.
  virtual void UpdateCalendar();
  // 1 year, 2 month, 3 day.
  void SetDatePart(int index, int value);

  bool SelectCell(int col, int row) override;
  void DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) override;
  void Click() override;
  void ClientResized() override;

 private:
  void MoveToDay(int day);

  TDateTime FCalendarDate = 0;
  bool FUpdating = false;
  int FMonthOffset = 0;
  QFont FNumberFont;
  QColor FNumberColor = QColor(0xFF, 0, 0);
};

class TCalendarGrid : public TCustomCalendarGrid {
  Q_OBJECT

 public:
  using TCustomCalendarGrid::TCustomCalendarGrid;
};

}  // namespace kb::controls
