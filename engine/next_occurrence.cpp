#include "engine/next_occurrence.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/calendar.h"

namespace vtsk {
namespace {

using i64 = std::int64_t;

// Marks "no occurrence left before the end of the calendar".
constexpr i64 kNoDate = -1;

enum class Rule { kOnce, kDayOfWeek, kDayOfMonth, kMonthly, kYearly, kCustom };
enum class Unit { kMinute, kHour, kDay, kWeek, kMonth, kYear, kInvalid };

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

Rule RuleOf(const Schedule& task) {
  const std::string_view type = TrimRight(task.ScheduleType);
  if (type == "Once") return Rule::kOnce;
  if (type == "Day of Week") return Rule::kDayOfWeek;
  if (type == "Day of Month") return Rule::kDayOfMonth;
  if (type == "Monthly") return Rule::kMonthly;
  if (type == "Yearly") return Rule::kYearly;
  return Rule::kCustom;  // anything else, blank included
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Only the first three characters count, in any case ("Minute(s)", "min").
Unit UnitOf(std::string_view every_type) {
  if (every_type.size() < 3) return Unit::kInvalid;
  const char u[3] = {Lower(every_type[0]), Lower(every_type[1]),
                     Lower(every_type[2])};
  const std::string_view unit(u, 3);
  if (unit == "min") return Unit::kMinute;
  if (unit == "hou") return Unit::kHour;
  if (unit == "day") return Unit::kDay;
  if (unit == "wee") return Unit::kWeek;
  if (unit == "mon") return Unit::kMonth;
  if (unit == "yea") return Unit::kYear;
  return Unit::kInvalid;
}

// Bit w set when weekday w (0 Sunday) is ticked.
unsigned WeekdayMask(const Schedule& t) {
  return (t.Sunday ? 1u : 0u) | (t.Monday ? 2u : 0u) | (t.Tuesday ? 4u : 0u) |
         (t.Wednesday ? 8u : 0u) | (t.Thursday ? 16u : 0u) |
         (t.Friday ? 32u : 0u) | (t.Saturday ? 64u : 0u);
}

// The first date after `date` on a ticked weekday; the next day when none is
// ticked.
i64 NextTickedWeekday(i64 date, unsigned mask) {
  if (mask == 0) return date + 1;
  const int from = Weekday(static_cast<Date>(date));
  for (int k = 1; k <= 7; ++k) {
    if (mask & (1u << ((from + k) % 7))) return date + k;
  }
  return date + 1;  // not reached: mask has a bit
}

bool AnyOrdinal(const Schedule& t) {
  return t.Every1st || t.Every2nd || t.Every3rd || t.Every4th || t.EveryLast;
}

// Days 1-7 are the 1st week ... 22-28 the 4th; 29-31 are in no numbered
// week. The last week is the month's last seven days.
bool OrdinalAccepts(const Schedule& t, Date date) {
  const CivilDate c = SplitDate(date);
  switch ((c.day - 1) / 7) {
    case 0:
      if (t.Every1st) return true;
      break;
    case 1:
      if (t.Every2nd) return true;
      break;
    case 2:
      if (t.Every3rd) return true;
      break;
    case 3:
      if (t.Every4th) return true;
      break;
    default:
      break;
  }
  return t.EveryLast && c.day > DaysInMonth(c.month, c.year) - 7;
}

// "Monthly" and custom months: D = MakeDate(Month(D) + n, Day(D), Year(D))
// while D <= R. The day number travels with the task; a day the target month
// lacks rolls into the month after, and the rolled day (1..3) is kept from
// then on. A day of 28 or less never rolls, so from there the answer is
// computed directly instead of stepping.
i64 NextMonthly(Date d, Date r, i64 n) {
  const CivilDate c = SplitDate(d);
  const CivilDate rc = SplitDate(r);
  const i64 r_index = i64{rc.year} * 12 + (rc.month - 1);
  i64 index = i64{c.year} * 12 + (c.month - 1);  // year * 12 + month - 1
  i64 day = c.day;
  // A task dated before 1801 gets an invalid first step (and so no
  // occurrence) rather than a leap over it.
  if ((index + n) / 12 < kFirstYear) return kNoDate;
  for (;;) {
    if (day <= 28) {
      // Smallest index = index + k n (k >= 1) with (index, day) after r.
      const i64 first_after = r_index + (day > rc.day ? 0 : 1);
      const i64 k = std::max<i64>(1, (first_after - index + n - 1) / n);
      index += k * n;
      if (index / 12 > kLastYear) return kNoDate;
      return DateFromCivil(static_cast<int>(index / 12),
                           static_cast<int>(index % 12) + 1,
                           static_cast<int>(day));
    }
    index += n;
    if (index / 12 > kLastYear) return kNoDate;
    const int length = DaysInMonth(static_cast<int>(index % 12) + 1,
                                   static_cast<int>(index / 12));
    if (day > length) {
      day -= length;
      ++index;
      if (index / 12 > kLastYear) return kNoDate;
    }
    const Date next =
        DateFromCivil(static_cast<int>(index / 12),
                      static_cast<int>(index % 12) + 1, static_cast<int>(day));
    if (next > r) return next;
  }
}

// "Yearly" and custom years: D = MakeDate(Month(D), Day(D), Year(D) + n)
// while D <= R. Only 29 February can roll (to 1 March, for good).
i64 NextYearly(Date d, Date r, i64 n) {
  const CivilDate c = SplitDate(d);
  const CivilDate rc = SplitDate(r);
  i64 year = c.year;
  int month = c.month;
  int day = c.day;
  if (year + n < kFirstYear) return kNoDate;
  for (;;) {
    if (!(month == 2 && day == 29)) {
      const bool later_in_year =
          month > rc.month || (month == rc.month && day > rc.day);
      const i64 first_after = i64{rc.year} + (later_in_year ? 0 : 1);
      const i64 k = std::max<i64>(1, (first_after - year + n - 1) / n);
      year += k * n;
      if (year > kLastYear) return kNoDate;
      return DateFromCivil(static_cast<int>(year), month, day);
    }
    year += n;
    if (year > kLastYear) return kNoDate;
    if (!IsLeapYear(static_cast<int>(year))) {
      month = 3;
      day = 1;
    }
    const Date next = DateFromCivil(static_cast<int>(year), month, day);
    if (next > r) return next;
  }
}

// Custom minutes and hours: while (D, T) is before (R, Rt), add the interval
// to T and fold T over midnight. An interval longer than a day goes in as
// whole days (at most 255) plus the rest. The k-th step has a closed form, so
// the first k that is not before the reference is found by bisection instead
// of stepping (a yearly-idle 1-minute task would otherwise take 500,000
// steps).
Moment NextByInterval(Moment start, Moment ref, i64 every, i64 per_day,
                      i64 unit) {
  i64 days = 0;
  i64 rest = every * unit;
  if (every > per_day) {
    days = std::min<i64>(every / per_day, 255);
    rest = (every % per_day) * unit;
  }
  auto at = [&](i64 k) -> std::pair<i64, i64> {
    if (k == 0) return {start.date, start.time};
    const i64 sum = i64{start.time} + k * rest;
    if (sum <= kOneDay) return {start.date + k * days, sum};
    const i64 time = (sum - 1) % kOneDay + 1;
    return {start.date + k * days + (sum - time) / kOneDay, time};
  };
  auto before = [&](i64 k) {
    const auto [date, time] = at(k);
    return date < ref.date || (date == ref.date && time < ref.time);
  };
  if (!before(0)) return start;
  i64 lo = 0;  // before(lo)
  i64 hi = 1;
  while (before(hi)) {
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > 1) {  // before(lo), !before(hi)
    const i64 mid = lo + (hi - lo) / 2;
    (before(mid) ? lo : hi) = mid;
  }
  const auto [date, time] = at(hi);
  if (date > kLastValidDate) return {kInvalidDate, 0};
  return {static_cast<Date>(date), static_cast<Time>(time)};
}

// Stores a computed date, or completes the task when there is none.
void SetDate(Schedule& task, i64 date) {
  if (date == kNoDate || date > kLastValidDate) {
    task.Completed = true;
    return;
  }
  task.Date = static_cast<Date>(date);
}

void NextCustom(Schedule& task, Date r, Time rt, Dialogs& dialogs) {
  if (task.Every < 1) task.Every = 1;
  const i64 every = task.Every;
  const Date d = task.Date;
  switch (UnitOf(task.EveryType)) {
    case Unit::kMinute:
    case Unit::kHour: {
      const bool minutes = UnitOf(task.EveryType) == Unit::kMinute;
      const Moment next =
          NextByInterval({d, task.Time}, {r, rt}, every, minutes ? 1440 : 24,
                         minutes ? kOneMinute : kOneHour);
      if (next.date == kInvalidDate) {
        task.Completed = true;
      } else {
        task.Date = next.date;
        task.Time = next.time;
      }
      return;
    }
    case Unit::kDay:
    case Unit::kWeek: {
      if (d > r) return;
      const i64 step = every * (UnitOf(task.EveryType) == Unit::kWeek ? 7 : 1);
      SetDate(task, d + ((i64{r} - d) / step + 1) * step);
      return;
    }
    case Unit::kMonth:
      if (d <= r) SetDate(task, NextMonthly(d, r, every));
      return;
    case Unit::kYear:
      if (d <= r) SetDate(task, NextYearly(d, r, every));
      return;
    case Unit::kInvalid:
      dialogs.Show({"Custom repetition is not set up properly.  Select units.",
                    "Invalid Units", DialogIcon::kExclamation, kButtonOk,
                    kButtonOk});
      if (d <= r) SetDate(task, i64{r} + 1);
      return;
  }
}

}  // namespace

void NextOccurrence(Schedule& task, Date r, Time rt, Dialogs& dialogs) {
  const Date d = task.Date;
  switch (RuleOf(task)) {
    case Rule::kOnce:
      task.Completed = true;
      return;
    case Rule::kMonthly:
      if (d <= r) SetDate(task, NextMonthly(d, r, 1));
      return;
    case Rule::kYearly:
      if (d <= r) SetDate(task, NextYearly(d, r, 1));
      return;
    case Rule::kDayOfWeek:
      // Stepping day by day from D lands on the first ticked weekday after R.
      if (d <= r) SetDate(task, NextTickedWeekday(r, WeekdayMask(task)));
      return;
    case Rule::kDayOfMonth: {
      if (task.LastDayofMonth) {
        i64 next = LastDayOfMonth(std::max(d, r));
        if (next <= r) next = LastDayOfMonth(static_cast<Date>(next + 1));
        SetDate(task, next);
        return;
      }
      // Always at least one step, even from a date after R.
      const unsigned mask = WeekdayMask(task);
      i64 next = NextTickedWeekday(std::max(d, r), mask);
      if (AnyOrdinal(task)) {
        while (next <= kLastValidDate &&
               !OrdinalAccepts(task, static_cast<Date>(next))) {
          next = NextTickedWeekday(next, mask);
        }
      }
      SetDate(task, next);
      return;
    }
    case Rule::kCustom:
      NextCustom(task, r, rt, dialogs);
      return;
  }
}

bool StepsWithinADay(const Schedule& task) {
  if (RuleOf(task) != Rule::kCustom) return false;
  const Unit unit = UnitOf(task.EveryType);
  return unit == Unit::kMinute || unit == Unit::kHour;
}

bool DateMatchesScheduleType(const Schedule& task, Date date) {
  if (date == 0) date = task.Date;
  switch (RuleOf(task)) {
    case Rule::kDayOfWeek:
      return (WeekdayMask(task) >> Weekday(date)) & 1u;
    case Rule::kDayOfMonth:
      if (task.LastDayofMonth) return LastDayOfMonth(date) == date;
      if (!((WeekdayMask(task) >> Weekday(date)) & 1u)) return false;
      // With no ordinal ticked the rule is "every ticked weekday" (that is
      // what NextOccurrence produces), so such a date matches.
      return !AnyOrdinal(task) || OrdinalAccepts(task, date);
    default:
      return true;
  }
}

}  // namespace vtsk
