/*
 * Keeps a date and the current cell of a seven by six grid in step, in both directions. A new date
 * sets FMonthOffset, the weekday of the 1st, and MoveToDay then makes that day's cell current; a
 * cell chosen by the user goes through SelectCell or Click to SetDay, which changes the date.
 * FUpdating marks moves that come from the date, so that SelectCell does not set the date again.
 * Day numbers are not stored but worked out from FMonthOffset and FCalendarDate, so both must be
 * up to date before a cell is moved to or drawn.
 */
#include "controls/calgrid.h"

#include <QPainter>
#include <cmath>

namespace kb::controls {
namespace {

// 0 = Sunday; day 0 of a TDateTime was a Saturday.
int WeekdayOf(TDateTime date) {
  const long long days = static_cast<long long>(std::floor(date));
  // The second modulo lifts negative remainders for dates before day 0. Day 0 gives 6, Saturday,
  // and day -10 gives -4, then 3, Wednesday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

}  // namespace

TCustomCalendarGrid::TCustomCalendarGrid(QWidget* parent) : TCustomDrawGrid(parent) {
  SetFixedCols(0);
  SetFixedRows(0);
  SetColCount(7);
  SetRowCount(6);
  SetScrollBars(TScrollStyle::ssNone);
  SetOptions((Options() & ~goRangeSelect) | goDrawFocusSelected);
  FNumberFont = QFont("Times New Roman");
  FNumberFont.setPixelSize(11);
  // The date must be set before UpdateCalendar, which reads it to find the month and the day.
  FCalendarDate = Today();
  UpdateCalendar();
}

int TCustomCalendarGrid::Year() const {
  int year, month, day;
  DecodeDate(FCalendarDate, year, month, day);
  return year;
}

int TCustomCalendarGrid::Month() const {
  int year, month, day;
  DecodeDate(FCalendarDate, year, month, day);
  return month;
}

int TCustomCalendarGrid::Day() const {
  int year, month, day;
  DecodeDate(FCalendarDate, year, month, day);
  return day;
}

void TCustomCalendarGrid::SetCalendarDate(TDateTime date) {
  FCalendarDate = date;
  UpdateCalendar();
  InvalidateGrid();
  if (OnChange) OnChange(*this);
}

int TCustomCalendarGrid::DayAtCell(int col, int row) const {
  // If the 1st is a Wednesday (offset 3), column 3 of row 0 gives 1, column 0 of row 1 gives 5,
  // and column 2 of row 0 gives 0, which lies outside the month.
  const int day = col + 7 * row - FMonthOffset + 1;
  if (day <= 0 || day > DaysInMonth(Year(), Month())) return -1;
  return day;
}

void TCustomCalendarGrid::SetNumberFont(const QFont& font, const QColor& color) {
  FNumberFont = font;
  FNumberColor = color;
  InvalidateGrid();
}

void TCustomCalendarGrid::UpdateCalendar() {
  int year, month, day;
  DecodeDate(FCalendarDate, year, month, day);
  FMonthOffset = WeekdayOf(EncodeDate(year, month, 1));
  MoveToDay(day);
}

void TCustomCalendarGrid::MoveToDay(int day) {
  FUpdating = true;
  // The inverse of DayAtCell: day 5 with offset 3 is cell 7, so column 0 of row 1. The latest
  // case, day 31 with offset 6, is cell 36 in row 5, so six rows are enough.
  MoveCurrent((day + FMonthOffset - 1) % 7, (day + FMonthOffset - 1) / 7, true, false);
  FUpdating = false;
}

void TCustomCalendarGrid::SetDatePart(int index, int value) {
  if (value <= 0) return;
  int year, month, day;
  DecodeDate(FCalendarDate, year, month, day);
  const int oldYear = year;
  const int oldMonth = month;
  switch (index) {
    case 1:
      year = value;
      break;
    case 2:
      // A thirteenth month has no length to cut the day to.
      if (value > 12) return;
      month = value;
      break;
    case 3:
      day = value;
      break;
    default:
      return;
  }
  // Going from 31 March to February cuts the day to 28, or to 29 in a leap year.
  day = std::min(day, DaysInMonth(year, month));
  FMonthOffset = WeekdayOf(EncodeDate(year, month, 1));
  // Offset and date are both stored before the move, because SelectCell checks the target cell
  // through DayAtCell, which reads them.
  FCalendarDate = EncodeDate(year, month, day);
  MoveToDay(day);
  if (year != oldYear || month != oldMonth) InvalidateGrid();
}

bool TCustomCalendarGrid::SelectCell(int col, int row) {
  const int day = DayAtCell(col, row);
  if (day < 0 || !TCustomDrawGrid::SelectCell(col, row)) return false;
  // SetDay leads back to MoveToDay for this same cell, but with FUpdating set, so the round ends
  // there.
  if (!FUpdating) SetDay(day);
  return true;
}

void TCustomCalendarGrid::Click() {
  const int day = DayAtCell(Col(), Row());
  if (day > 0) SetDay(day);
  TCustomDrawGrid::Click();
}

void TCustomCalendarGrid::DrawCell(QPainter& canvas, int col, int row, const QRect& rect, unsigned state) {
  const int day = DayAtCell(col, row);
  // A focused cell gets the grid's colour even outside the month; a number is drawn only for a
  // real day.
  if ((state & gdFocused) || day > 0) {
    canvas.fillRect(rect, Color());
    if (day > 0) {
      canvas.save();
      canvas.setFont(FNumberFont);
      canvas.setPen(FNumberColor);
      canvas.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::number(day));
      canvas.restore();
    }
  } else {
    canvas.fillRect(rect, palette().color(QPalette::Button));
  }
  TCustomDrawGrid::DrawCell(canvas, col, row, rect, state);
}

void TCustomCalendarGrid::ClientResized() {
  // Whole division can leave a few pixels over at the right and bottom. A width of 300 with lines
  // of 1 gives (300 - 6) / 7 = 42.
  const int columnWidth = (viewport()->width() - 6 * GridLineWidth()) / 7;
  const int rowHeight = (viewport()->height() - 6 * GridLineWidth()) / 6;
  for (int col = 0; col < 7; ++col) SetColWidths(col, columnWidth);
  for (int row = 0; row < 6; ++row) SetRowHeights(row, rowHeight);
}

}  // namespace kb::controls
