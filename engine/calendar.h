#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/date_time.h"

namespace vtsk {

// Calendar arithmetic on standard dates and times. Everything here is plain
// integer arithmetic on day numbers: no libc time calls, no time zones (the
// Clock seam is the only place that knows about them).
//
// Leap years: every fourth year except 1900. Within 1801..2099 this is the
// Gregorian rule, which the day-number conversion uses throughout (so dates
// just outside the valid range, like day 0 = 28 December 1800, still split
// correctly).

inline constexpr Date kInvalidDate = -1;
inline constexpr Time kOneMinute = 6000;
inline constexpr Time kOneHour = 360000;
inline constexpr Time kOneDay = 8640000;  // == kTimeOfDayEnd
inline constexpr int kFirstYear = 1801;
inline constexpr int kLastYear = 2099;

struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// A date and a time of day taken together.
struct Moment {
  Date date = 0;
  Time time = 0;
  friend bool operator==(const Moment&, const Moment&) = default;
};

bool IsLeapYear(int year);
// REQUIRES: 1 <= month <= 12.
int DaysInMonth(int month, int year);

inline bool IsValidDate(Date date) {
  return date >= kFirstValidDate && date <= kLastValidDate;
}

// Builds a standard date, normalising overflow: months above 12 carry into
// the year first, then a day beyond the month's length rolls into the
// following month(s), so MakeDate(2, 30, 1999) is 2 March 1999. A day or
// month below 1, or a year (after the month carry) or result outside
// 1801..2099 gives kInvalidDate. Wide arguments so that callers can add a
// user's interval without overflowing first.
Date MakeDate(std::int64_t month, std::int64_t day, std::int64_t year);

// The day number of a real calendar day, without checks or range limits.
Date DateFromCivil(int year, int month, int day);
// Takes any day number apart (also outside the valid range).
CivilDate SplitDate(Date date);
inline int Day(Date date) { return SplitDate(date).day; }
inline int Month(Date date) { return SplitDate(date).month; }
inline int Year(Date date) { return SplitDate(date).year; }

// 0 Sunday .. 6 Saturday; also for negative day numbers.
inline int Weekday(Date date) {
  const int r = date % 7;
  return r < 0 ? r + 7 : r;
}

// The last day of the month `date` lies in.
Date LastDayOfMonth(Date date);

// -1, 0 or 1 as the first moment is earlier, equal or later. A time above one
// day is folded once into its date before comparing (not repeatedly).
int CompareMoments(Date date1, Time time1, Date date2, Time time2);

// Folds a time above 8640000 into the following day(s): the time loses
// 8640000 and the date gains one, as often as needed. Times not above one day
// are left alone (0 stays "no time").
Moment NormalizeMoment(Date date, Time time);

// Today and now read together. Read separately, a call just before midnight
// could pair today's date with tomorrow's early time (a moment almost a day
// in the past); this reads the date on both sides of the time and retries
// when it changed.
Moment CurrentMoment(const Clock& clock);

}  // namespace vtsk
