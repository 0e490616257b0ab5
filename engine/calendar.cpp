/*
 * Converts between calendar dates and day numbers shifted so that day 4 is 1 January 1801. That
 * conversion is then used to normalise overflowing months, days and times, to compare moments and
 * to read a consistent date and time from a clock.
 */
#include "engine/calendar.h"

namespace vtsk {
namespace {

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's
// era-based formulas: exact for every year, no tables, no loops).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March so the leap day ends the year; January and February count in the
  // previous year, so 1 January 2000 is day 306 of year 1999.
  y -= m <= 2;
  // Each era is 400 years (146097 days); subtracting 399 makes the division round down for
  // negative years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Standard day 4 is 1 January 1801.
constexpr std::int64_t kShift = 4 - DaysFromCivil(1801, 1, 1);

constexpr int kMonthLength[13] = {0,  31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int month, int year) {
  if (month == 2 && IsLeapYear(year)) return 29;
  return kMonthLength[month];
}

Date DateFromCivil(int year, int month, int day) {
  return static_cast<Date>(DaysFromCivil(year, month, day) + kShift);
}

CivilDate SplitDate(Date date) {
  const std::int64_t z = static_cast<std::int64_t>(date) - kShift + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe =
      (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int year = static_cast<int>(yoe + era * 400 + (month <= 2));
  return {year, month, day};
}

Date MakeDate(std::int64_t month, std::int64_t day, std::int64_t year) {
  if (month < 1 || day < 1) return kInvalidDate;
  // Carry whole years out of the month before anything else.
  year += (month - 1) / 12;
  // For example, month 14 of 2000 becomes month 2 of 2001.
  month = (month - 1) % 12 + 1;
  if (year < kFirstYear || year > kLastYear) return kInvalidDate;
  // Rolling the surplus days month by month is the same as counting them
  // on from the first of the month.
  const std::int64_t first =
      DaysFromCivil(year, static_cast<int>(month), 1) + kShift;
  // Compared by subtraction in 64 bits, so a huge day count cannot overflow before the check.
  if (day - 1 > kLastValidDate - first) return kInvalidDate;
  return static_cast<Date>(first + day - 1);
}

Date LastDayOfMonth(Date date) {
  const CivilDate c = SplitDate(date);
  // Stepping back by the day of the month lands on the previous month's last day: 15 February 2000
  // minus 15 is 31 January, and adding 29 gives 29 February.
  return date - c.day + DaysInMonth(c.month, c.year);
}

int CompareMoments(Date date1, Time time1, Date date2, Time time2) {
  if (time1 > kOneDay) {
    time1 -= kOneDay;
    ++date1;
  }
  if (time2 > kOneDay) {
    time2 -= kOneDay;
    ++date2;
  }
  if (date1 != date2) return date1 < date2 ? -1 : 1;
  if (time1 != time2) return time1 < time2 ? -1 : 1;
  return 0;
}

Moment NormalizeMoment(Date date, Time time) {
  if (time > kOneDay) {
    // Subtracting one keeps a time of exactly one day on its own date; 8640001 becomes time 1 on
    // the next day.
    const Time extra_days = (time - 1) / kOneDay;
    time -= extra_days * kOneDay;
    date += extra_days;
  }
  return {date, time};
}

Moment CurrentMoment(const Clock& clock) {
  Date before = clock.Today();
  for (;;) {
    const Time now = clock.Now();
    const Date after = clock.Today();
    // When the date is unchanged on both sides of the time read, the time belongs to that date.
    if (after == before) return {after, now};
    before = after;
  }
}

}  // namespace vtsk
