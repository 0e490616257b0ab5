/*
 * Gives a second, step-by-step version of the calendar and the recurrence rules, used as the
 * expected answer in the tests. The constructor builds a table that maps each day number to a
 * civil date. Split and FromCivil look up that table, and MakeDate turns an overflowing month or
 * day into a later date the same way the rules do. Advance moves a task's date, and for minute and
 * hour rules its time, one interval at a time until it is after the reference moment.
 * NextOccurrence wraps Advance and marks the task completed when no occurrence is left.
 * DateMatches checks whether a date fits a weekday or day-of-month pattern.
 */
#include "tests/engine/naive_recurrence.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vtsk::naive {
namespace {

// Between 1801 and 2099, 1900 is the only year divisible by 4 that is not a leap year.
bool Leap(int year) { return year % 4 == 0 && year != 1900; }

// Removes trailing spaces only, so "Weekly   " becomes "Weekly", and that still counts as custom.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// The index in days_ is the day number, so 1 January 1801 is day 4. The table runs past 2099, so
// Split(date + 1) and Split(date + 7) still work near the last valid date.
Reference::Reference() {
  // Day 0 is 28 December 1800; walk to the end of 2100.
  int year = 1800, month = 12, day = 28;
  while (year <= 2100) {
    days_.push_back({year, month, day});
    if (++day > MonthLength(month, year)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
}

int Reference::MonthLength(int month, int year) const {
  static const int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : kLength[month - 1];
}

// at() throws for day numbers outside the table instead of reading past it.
CivilDate Reference::Split(Date date) const { return days_.at(date); }

// Each year has at least 365 days and each month at least 28, so the guess never passes the target
// and the search only has to move forward. For example, 1 January 1801 guesses 0 and stops at 4. A
// date not in the table ends with at() throwing.
Date Reference::FromCivil(int year, int month, int day) const {
  // Linear search from a good guess: plain, and fast enough for tests.
  Date guess = std::max<Date>(0, (year - 1801) * 365 + (month - 1) * 28);
  while (!(days_.at(guess).year == year && days_.at(guess).month == month &&
           days_.at(guess).day == day)) {
    ++guess;
  }
  return guess;
}

// Extra months are first turned into years, so month 14 of 1999 becomes February 2000. Extra days
// then spill into the next months, so 31 February 1999 becomes 3 March 1999. Any result outside
// 1801 to 2099 gives -1.
Date Reference::MakeDate(long long month, long long day, long long year) const {
  if (month < 1 || day < 1) return -1;
  while (month > 12) {
    ++year;
    month -= 12;
  }
  if (year < 1801 || year > 2099) return -1;
  while (day > MonthLength(static_cast<int>(month), static_cast<int>(year))) {
    day -= MonthLength(static_cast<int>(month), static_cast<int>(year));
    if (++month > 12) {
      month = 1;
      ++year;
    }
    if (year > 2099) return -1;
  }
  return FromCivil(static_cast<int>(year), static_cast<int>(month),
                   static_cast<int>(day));
}

// Day numbers divisible by 7 count as Sundays. The double modulo keeps negative numbers in the
// range 0 to 6.
bool Reference::Ticked(const Schedule& t, Date date) const {
  switch (((date % 7) + 7) % 7) {
    case 0:
      return t.Sunday;
    case 1:
      return t.Monday;
    case 2:
      return t.Tuesday;
    case 3:
      return t.Wednesday;
    case 4:
      return t.Thursday;
    case 5:
      return t.Friday;
    default:
      return t.Saturday;
  }
}

bool Reference::AnyTicked(const Schedule& t) const {
  return t.Sunday || t.Monday || t.Tuesday || t.Wednesday || t.Thursday ||
         t.Friday || t.Saturday;
}

// Days 1 to 7 are the first week, 8 to 14 the second, and so on. "Last" means any day whose date 7
// days later falls in another month. For example, 25 June 1999 is in the last week because 2 July
// is in the next month.
bool Reference::OrdinalAccepted(const Schedule& t, Date date) const {
  const int day = Split(date).day;
  if (day >= 1 && day <= 7 && t.Every1st) return true;
  if (day >= 8 && day <= 14 && t.Every2nd) return true;
  if (day >= 15 && day <= 21 && t.Every3rd) return true;
  if (day >= 22 && day <= 28 && t.Every4th) return true;
  // Last week: seven days later is another month.
  return t.EveryLast && Split(date + 7).month != Split(date).month;
}

Date Reference::LastDay(Date date) const {
  while (Split(date + 1).month == Split(date).month) ++date;
  return date;
}

// Changes task.Date in place through d until it is after r. It returns false on an invalid date or
// a date past kLastValidDate, and leaves the caller to restore the task.
bool Reference::Advance(Schedule& task, Date r, Time rt, int* messages) const {
  const std::string type = Trimmed(task.ScheduleType);
  Date& d = task.Date;
  if (type == "Once") {
    task.Completed = true;
    return true;
  }
  // Each step starts from the previous result, so a rolled day stays rolled: 31 January becomes 3
  // March and then 3 April. From 29 February 2000, the yearly rule gives 29 February 2001, which
  // becomes 1 March 2001.
  if (type == "Monthly" || type == "Yearly") {
    while (d <= r) {
      const CivilDate c = Split(d);
      d = type == "Monthly" ? MakeDate(c.month + 1, c.day, c.year)
                            : MakeDate(c.month, c.day, c.year + 1);
      if (d < 0) return false;
    }
    return true;
  }
  // With no weekday ticked, the rule steps one day at a time. Otherwise it steps to the next
  // ticked weekday.
  if (type == "Day of Week") {
    while (d <= r) {
      if (!AnyTicked(task)) {
        ++d;
      } else {
        do ++d;
        while (!Ticked(task, d));
      }
      if (d > kLastValidDate) return false;
    }
    return true;
  }
  if (type == "Day of Month") {
    // Takes the month end of the later of d and r, and moves one month on if that is not after r.
    // For example, d and r both 31 January 2000 give 31 January, which is not after r, so the
    // result is 29 February.
    if (task.LastDayofMonth) {
      d = LastDay(std::max(d, r));
      if (d <= r) d = LastDay(d + 1);
      return d <= kLastValidDate;
    }
    auto next_ticked = [&] {
      if (!AnyTicked(task)) {
        ++d;
      } else {
        do ++d;
        while (!Ticked(task, d));
      }
    };
    // Runs at least once, so the date always moves, even when it was already after the reference.
    do {
      next_ticked();
      if (d > kLastValidDate) return false;
    } while (d <= r);
    // With no week-of-month box ticked, any ticked weekday after r is accepted.
    if (!(task.Every1st || task.Every2nd || task.Every3rd || task.Every4th ||
          task.EveryLast)) {
      return true;
    }
    // Keeps stepping through ticked weekdays until one falls in a ticked week of the month.
    while (!OrdinalAccepted(task, d)) {
      next_ticked();
      if (d > kLastValidDate) return false;
    }
    return true;
  }
  // Custom.
  if (task.Every < 1) task.Every = 1;
  // Units are read from their first three letters in lowercase. "mi" and "" therefore match no
  // unit and go to the invalid-unit branch.
  std::string unit = task.EveryType.substr(0, 3);
  for (char& c : unit) c = static_cast<char>(std::tolower(c));
  const long long every = task.Every;
  // A minute is 6000 time units, an hour 360000 and a day 8640000. The loop stops as soon as the
  // moment is not before (r, rt), so it may land exactly on the reference. For example, every 90
  // minutes from 23:00 on day 500 gives 24:30, which wraps to 00:30 on day 501.
  if (unit == "min" || unit == "hou") {
    const long long per_day = unit == "min" ? 1440 : 24;
    const long long size = unit == "min" ? 6000 : 360000;
    Time& t = task.Time;
    while (d < r || (d == r && t < rt)) {
      // For intervals longer than a day, whole days are added first, at most 255 of them, and the
      // rest as time. For example, 1500 minutes adds 1 day and 60 minutes.
      if (every > per_day) {
        d += static_cast<Date>(std::min<long long>(every / per_day, 255));
        t += static_cast<Time>((every % per_day) * size);
      } else {
        t += static_cast<Time>(every * size);
      }
      while (t > 8640000) {
        t -= 8640000;
        ++d;
      }
      if (d > kLastValidDate) return false;
    }
    return true;
  }
  if (unit == "day" || unit == "wee") {
    const long long step = unit == "day" ? every : 7 * every;
    // Uses long long so that a step of up to INT_MAX days, or 7 times that for weeks, cannot
    // overflow before the range check.
    long long date = d;
    while (date <= r) date += step;
    if (date > kLastValidDate) return false;
    d = static_cast<Date>(date);
    return true;
  }
  if (unit == "mon" || unit == "yea") {
    while (d <= r) {
      const CivilDate c = Split(d);
      // A huge month interval folds into a year far past 2099, so MakeDate returns -1 and the task
      // ends.
      d = unit == "mon" ? MakeDate(c.month + every, c.day, c.year)
                        : MakeDate(c.month, c.day, c.year + every);
      if (d < 0) return false;
    }
    return true;
  }
  // An unknown unit counts one message and moves the date to the day after r, unless it is already
  // later. The time is left unchanged.
  ++*messages;
  if (d <= r) d = r + 1;
  return d <= kLastValidDate;
}

// Works on a copy of the task. If Advance fails, the date and time go back to the values from
// before the call and the task is marked completed.
Schedule Reference::NextOccurrence(Schedule task, Date r, Time rt,
                                   int* messages) const {
  Schedule original = task;
  if (!Advance(task, r, rt, messages)) {
    // No occurrence left: finished, date and time as they were.
    task.Date = original.Date;
    task.Time = original.Time;
    task.Completed = true;
  }
  return task;
}

// Only Day of Week and Day of Month put limits on the date. All other types accept any date.
bool Reference::DateMatches(const Schedule& task, Date date) const {
  if (date == 0) date = task.Date;
  const std::string type = Trimmed(task.ScheduleType);
  if (type == "Day of Week") return Ticked(task, date);
  if (type != "Day of Month") return true;
  if (task.LastDayofMonth) return Split(date + 1).month != Split(date).month;
  if (!Ticked(task, date)) return false;
  const bool any_ordinal = task.Every1st || task.Every2nd || task.Every3rd ||
                           task.Every4th || task.EveryLast;
  return !any_ordinal || OrdinalAccepted(task, date);
}

}  // namespace vtsk::naive
