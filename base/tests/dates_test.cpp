/*
 * Checks the calendar arithmetic on day numbers: encoding, decoding, adding intervals and
 * eight-digit text. Expected dates are written as Ymd values, and Decoded turns a day number into
 * one for comparison. One test walks millions of consecutive days, so the fixed tables only need
 * to cover special cases.
 */
#include "base/dates.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace kb {
namespace {

struct Ymd {
  int year, month, day;
};

Ymd Decoded(TDateTime date) {
  Ymd d{};
  DecodeDate(date, d.year, d.month, d.day);
  return d;
}

TEST(Dates, LeapYearsAndMonthLengths) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(1996));
  EXPECT_FALSE(IsLeapYear(1995));
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int month = 1; month <= 12; ++month) EXPECT_EQ(DaysInMonth(1995, month), lengths[month - 1]);
  EXPECT_EQ(DaysInMonth(1996, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(1995, 0), 0);
  EXPECT_EQ(DaysInMonth(1995, 13), 0);
}

TEST(Dates, DayNumbersCountFromTheEpoch) {
  const struct {
    Ymd ymd;
    double days;
  } cases[] = {
      {{1899, 12, 30}, 0},       {{1899, 12, 29}, -1},     {{1900, 1, 1}, 2},
      {{1996, 3, 5}, 35129},     {{2000, 2, 29}, 36585},   {{1600, 3, 1}, -109511},
      {{9999, 12, 31}, 2958465}, {{1, 1, 1}, -693593},
  };
  // For 1899-12-29 the day is -1, and decoding -1.75 must still give that date; for a positive day
  // such as 2, 2.75 is decoded.
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.ymd.year, c.ymd.month, c.ymd.day), c.days) << c.days;
    // The time of day does not change the day; before day 0 it counts away from zero.
    const Ymd back = Decoded(c.days < 0 ? c.days - 0.75 : c.days + 0.75);
    EXPECT_EQ(back.year, c.ymd.year);
    EXPECT_EQ(back.month, c.ymd.month);
    EXPECT_EQ(back.day, c.ymd.day);
  }
}

TEST(Dates, ConsecutiveDaysDecodeToConsecutiveCalendarDays) {
  // The walk starts before 0001-01-01, day -693593, and runs past 9999-12-31, day 2958465, so both
  // ends of the usual range are crossed.
  Ymd previous = Decoded(-700000);
  for (int day = -699999; day < 3000000; ++day) {
    const Ymd d = Decoded(day);
    const bool nextInMonth = d.year == previous.year && d.month == previous.month && d.day == previous.day + 1;
    const bool firstOfNext = d.day == 1 && previous.day == DaysInMonth(previous.year, previous.month) &&
                             ((d.year == previous.year && d.month == previous.month + 1) ||
                              (d.year == previous.year + 1 && d.month == 1 && previous.month == 12));
    // ASSERT stops at the first bad day; with EXPECT one error could be reported for millions of
    // days.
    ASSERT_TRUE(nextInMonth || firstOfNext) << day;
    ASSERT_EQ(EncodeDate(d.year, d.month, d.day), day);
    previous = d;
  }
}

// A day beyond the end of the target month runs on: 1995-01-31 plus one month is February 31,
// three days past the 28th, so March 3. In the leap year 1996 it is March 2. Months also carry the
// year both ways: January 1996 minus 13 months is December 1994.
TEST(Dates, IncDateRollsDaysBeyondTheMonthIntoTheNext) {
  const struct {
    Ymd from;
    int years, months, weeks, days;
    Ymd to;
  } cases[] = {
      {{1995, 1, 31}, 0, 1, 0, 0, {1995, 3, 3}},
      {{1996, 1, 31}, 0, 1, 0, 0, {1996, 3, 2}},
      {{1995, 11, 15}, 0, 3, 0, 0, {1996, 2, 15}},
      {{1996, 2, 15}, 0, -3, 0, 0, {1995, 11, 15}},
      {{1996, 1, 15}, 0, -13, 0, 0, {1994, 12, 15}},
      {{1996, 2, 29}, 1, 0, 0, 0, {1997, 3, 1}},
      {{1995, 12, 28}, 0, 0, 1, 0, {1996, 1, 4}},
      {{1995, 1, 30}, 0, 1, 0, 1, {1995, 3, 3}},   // the day first, then the month
      {{1995, 12, 31}, 0, 2, 0, 0, {1996, 3, 2}},
      {{1996, 3, 1}, 0, 0, 0, -1, {1996, 2, 29}},
      {{1996, 5, 31}, 0, 0, 0, 0, {1996, 5, 31}},
  };
  for (const auto& c : cases) {
    const Ymd to = Decoded(IncDate(EncodeDate(c.from.year, c.from.month, c.from.day), c.years, c.months,
                                   c.weeks, c.days));
    EXPECT_EQ(to.year, c.to.year) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    EXPECT_EQ(to.month, c.to.month) << c.from.year << "-" << c.from.month << "-" << c.from.day;
    EXPECT_EQ(to.day, c.to.day) << c.from.year << "-" << c.from.month << "-" << c.from.day;
  }
  // The time of day is dropped even when nothing is added.
  EXPECT_EQ(IncDate(EncodeDate(1996, 5, 1) + 0.5, 0, 0, 0, 0), EncodeDate(1996, 5, 1));
  EXPECT_EQ(AddDays(EncodeDate(1996, 2, 28), 2), EncodeDate(1996, 3, 1));
}

// A year below 1000 is padded to four digits, which keeps the text eight characters long.
TEST(Dates, EightDigitDates) {
  EXPECT_EQ(DateToYMD(1996, 3, 5), "19960305");
  EXPECT_EQ(DateToYMD(987, 12, 1), "09871201");
  // Built from local time, as TodayYMD is expected to be. tm_year counts from 1900 and tm_mon from
  // 0, hence the additions.
  const auto localToday = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateToYMD(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  };
  const std::string before = localToday();
  const std::string today = TodayYMD();
  const std::string after = localToday();  // a midnight may pass meanwhile
  EXPECT_TRUE(today == before || today == after) << today;
}

}  // namespace
}  // namespace kb
