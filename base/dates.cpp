/*
 * Converts between calendar days and day numbers, and builds date shifting and text dates on that.
 * Encoding and decoding both pass through a count of days from 1970, moved by kEpochFrom1970 to
 * the TDateTime origin. Internally a year starts in March, so the leap day comes last and month
 * lengths follow one formula; 400-year eras of 146097 days make the pattern repeat.
 */
#include "base/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace kb {
namespace {

// Day 0 of a TDateTime, 30 December 1899, counted from 1 January 1970.
constexpr int64_t kEpochFrom1970 = -25569;
// About ±800,000 years: keeps every decoded year within an int.
constexpr double kLargestDay = 3e8;

// Rounds toward minus infinity where / rounds toward zero: -1 by 12 gives -1, so month 0 falls in
// the year before.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1 January 1970 to a valid day of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  // Counts the days before the month, starting from March: April is month 1 and gives (153 + 2) /
  // 5 = 31.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days so that division by 365 yields the year; the era's last day, 146096,
  // gives 145999 / 365 = 399.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

TDateTime EncodeDate(int year, int month, int day) {
  const int64_t monthIndex = static_cast<int64_t>(month) - 1;
  const int64_t fullYear = year + FloorDiv(monthIndex, 12);
  const int normalMonth = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
  return static_cast<double>(DaysFromCivil(fullYear, normalMonth, 1) + (static_cast<int64_t>(day) - 1) -
                             kEpochFrom1970);
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  // trunc, not floor, because the fraction is a time of day before day 0 too: -1.25 must give day
  // -1. Infinite or NaN dates decode as day 0.
  const double whole = std::isfinite(date) ? std::clamp(std::trunc(date), -kLargestDay, kLargestDay) : 0;
  CivilFromDays(static_cast<int64_t>(whole) + kEpochFrom1970, year, month, day);
}

TDateTime AddDays(TDateTime date, double days) { return date + days; }

TDateTime IncDate(TDateTime date, int years, int months, int weeks, int days) {
  int year = 0;
  int month = 0;
  int day = 0;
  // Days and weeks go first, and the order matters: 30 January plus 2 days and 1 month is 1
  // February, then 1 March.
  DecodeDate(date + days + 7.0 * weeks, year, month, day);
  const int64_t monthIndex = static_cast<int64_t>(month) - 1 + months;
  year += years + static_cast<int>(FloorDiv(monthIndex, 12));
  month = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
  while (day > DaysInMonth(year, month)) {
    day -= DaysInMonth(year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return EncodeDate(year, month, day);
}

std::string DateToYMD(int year, int month, int day) {
  char buffer[40];
  // Three ints of up to 11 characters each and the final zero fit in the 40 bytes.
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month, day);
  return buffer;
}

TDateTime Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string TodayYMD() {
  int year = 0;
  int month = 0;
  int day = 0;
  DecodeDate(Today(), year, month, day);
  return DateToYMD(year, month, day);
}

}  // namespace kb
