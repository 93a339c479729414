#pragma once
// Calendar routines for the meal-plan calendar, date shifting and stored creation dates.
//
// A date is a TDateTime: days as a double counted from 30 December 1899 (day 0), the time of day
// as the fraction (before day 0 too: -1.25 is 29 December 1899, 6 a.m.). Text dates are eight
// digits, YYYYMMDD.
#include <string>

namespace kb {

using TDateTime = double;

bool IsLeapYear(int year);
// 28..31 for months 1..12; 0 for any other month.
int DaysInMonth(int year, int month);

// The date of a day of the proleptic Gregorian calendar. A month outside 1..12 carries whole
// years and a day beyond the month's length counts on into the following months.
TDateTime EncodeDate(int year, int month, int day);
// The calendar day of a date (its time of day ignored).
void DecodeDate(TDateTime date, int& year, int& month, int& day);

TDateTime AddDays(TDateTime date, double days);

// Adds days + 7 * weeks, then years and months to the calendar day; days beyond the month that
// results roll into the next: 31 January + 1 month gives 3 March (2 March in a leap year). The
// time of day is dropped.
TDateTime IncDate(TDateTime date, int years, int months, int weeks, int days);

// "YYYYMMDD": the year in four digits, month and day in two, with leading zeros.
std::string DateToYMD(int year, int month, int day);

// Today's date in local time, and as "YYYYMMDD".
TDateTime Today();
std::string TodayYMD();

}  // namespace kb
