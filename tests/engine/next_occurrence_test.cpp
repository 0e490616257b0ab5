/*
 * Tests NextOccurrence and DateMatchesScheduleType with worked cases, checks of the clamp on the
 * interval and of the invalid-unit dialog, and a large random comparison against naive::Reference.
 * The helpers D, T, Rule, At, Custom, Typed, Ordinals and MonthEnd build Schedule values step by
 * step for the case tables. Each call gets a fresh FakeDialogs, whose shown list records any
 * message boxes the call opened. RandomRules draws tasks and reference moments with fixed seeds.
 * Those draws lean toward month ends, 29 February, bad units and extreme intervals, where the fast
 * implementation is most likely to differ from the step-by-step one.
 */
#include "engine/next_occurrence.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "platform/fake/fake_dialogs.h"
#include "tests/engine/naive_recurrence.h"

namespace vtsk {
namespace {

Date D(int year, int month, int day) { return DateFromCivil(year, month, day); }
// Adds 1 so that even midnight is not 0, which keeps every time built with T apart from the zero
// reference time that several cases use.
Time T(int hour, int minute) { return hour * kOneHour + minute * kOneMinute + 1; }

// Weekday letters "SMTWTFS" as a string like "-M---F-".
void Tick(Schedule& task, const char* days) {
  bool* flags[7] = {&task.Sunday,   &task.Monday, &task.Tuesday,
                    &task.Wednesday, &task.Thursday, &task.Friday,
                    &task.Saturday};
  for (int k = 0; k < 7; ++k) *flags[k] = days[k] != '-';
}

struct Case {
  const char* name;
  Schedule task;
  Date ref_date;
  Time ref_time;
  Date want_date;
  Time want_time;
  // want_completed is true when no occurrence was left and the task kept its date and time.
  bool want_completed;
};

// By default no weekday is ticked, which the rules handle by stepping one day at a time.
Schedule Rule(const char* type, const char* days = "-------") {
  Schedule task;
  task.ScheduleType = type;
  task.Time = T(9, 0);
  Tick(task, days);
  return task;
}

Schedule At(Schedule task, Date date, Time time = T(9, 0)) {
  task.Date = date;
  task.Time = time;
  return task;
}

Schedule Custom(int every, const char* unit) {
  Schedule task = Rule("Custom");
  task.Every = every;
  task.EveryType = unit;
  return task;
}

Schedule Typed(Schedule task, const char* type) {
  task.ScheduleType = type;
  return task;
}

Schedule Ordinals(Schedule task, bool first, bool second, bool third,
                  bool fourth, bool last) {
  task.Every1st = first;
  task.Every2nd = second;
  task.Every3rd = third;
  task.Every4th = fourth;
  task.EveryLast = last;
  return task;
}

Schedule MonthEnd() {
  Schedule task = Rule("Day of Month", "SMTWTFS");
  task.LastDayofMonth = true;
  return task;
}

TEST(NextOccurrenceTest, DocumentedCases) {
  const Date monday = D(1999, 6, 7);
  // The Day of Week and Day of Month cases count from this date being a Monday.
  ASSERT_EQ(Weekday(monday), 1);
  // A reference time of 0 means a date-only reference. The cases from before 1801 and past 2099
  // expect no valid step, so the task keeps its date and is completed.
  const Case cases[] = {
      {"monthly from 31 January rolls to 3 March",
       At(Rule("Monthly"), D(1999, 1, 31)), D(1999, 1, 31), T(9, 0),
       D(1999, 3, 3), T(9, 0), false},
      {"monthly keeps the rolled day", At(Rule("Monthly"), D(1999, 3, 3)),
       D(1999, 3, 3), T(9, 0), D(1999, 4, 3), T(9, 0), false},
      {"monthly 31 March becomes 1 May", At(Rule("Monthly"), D(1999, 3, 31)),
       D(1999, 3, 31), 0, D(1999, 5, 1), T(9, 0), false},
      {"monthly dated after the reference stays",
       At(Rule("Monthly"), D(1999, 3, 31)), D(1999, 3, 30), 0, D(1999, 3, 31),
       T(9, 0), false},
      {"yearly 29 February to 1 March", At(Rule("Yearly"), D(2000, 2, 29)),
       D(2000, 2, 29), T(9, 0), D(2001, 3, 1), T(9, 0), false},
      {"yearly stays on 1 March", At(Rule("Yearly"), D(2001, 3, 1)),
       D(2004, 3, 1), T(9, 0), D(2005, 3, 1), T(9, 0), false},
      {"day of week Monday and Friday from a Monday",
       At(Rule("Day of Week", "-M---F-"), monday), monday, T(9, 0),
       monday + 4, T(9, 0), false},
      {"day of week with nothing ticked", At(Rule("Day of Week"), monday - 30),
       monday, T(9, 0), monday + 1, T(9, 0), false},
      {"day of month Tuesday 1st",
       At(Ordinals(Rule("Day of Month", "--T----"), 1, 0, 0, 0, 0),
          D(1999, 6, 1)),
       D(1999, 6, 1), T(9, 0), D(1999, 7, 6), T(9, 0), false},
      {"day of month always moves, even when after the reference",
       At(Rule("Day of Month", "--T----"), D(1999, 6, 15)), D(1999, 6, 1),
       T(9, 0), D(1999, 6, 22), T(9, 0), false},
      {"day of month last Friday",
       At(Ordinals(Rule("Day of Month", "-----F-"), 0, 0, 0, 0, 1),
          D(1999, 6, 25)),
       D(1999, 6, 25), 0, D(1999, 7, 30), T(9, 0), false},
      {"month end into a leap February", At(MonthEnd(), D(2000, 1, 31)),
       D(2000, 1, 31), T(9, 0), D(2000, 2, 29), T(9, 0), false},
      {"month end of the later date", At(MonthEnd(), D(2000, 3, 10)),
       D(2000, 2, 1), T(9, 0), D(2000, 3, 31), T(9, 0), false},
      {"every 90 minutes over midnight", At(Custom(90, "minute(s)"), 500,
                                            T(23, 0)),
       500, T(23, 30), 501, T(0, 30), false},
      {"every 90 minutes may equal the reference",
       At(Custom(90, "minute(s)"), 500, T(22, 0)), 500, T(23, 30), 500,
       T(23, 30), false},
      {"every 1500 minutes: one day and 60 minutes",
       At(Custom(1500, "minute(s)"), 500, T(9, 0)), 500, T(9, 1), 501,
       T(10, 0), false},
      {"whole days are capped at 255", At(Custom(1440 * 300, "Minute(s)"),
                                          500, T(9, 0)),
       500, T(9, 1), 755, T(9, 0), false},
      {"every 30 hours", At(Custom(30, "hours"), 500, T(20, 0)), 500,
       T(20, 0), 500, T(20, 0), false},
      {"every 30 hours steps", At(Custom(30, "hours"), 500, T(20, 0)), 500,
       T(21, 0), 502, T(2, 0), false},
      {"every 3 days", At(Custom(3, "day(s)"), 500), 505, 0, 506, T(9, 0),
       false},
      {"every 2 weeks", At(Custom(2, "WEEK"), 500), 500, 0, 514, T(9, 0),
       false},
      {"every 1 month rolls like monthly",
       At(Custom(1, "month(s)"), D(1999, 1, 31)), D(1999, 1, 31), 0,
       D(1999, 3, 3), T(9, 0), false},
      {"every 14 months", At(Custom(14, "month(s)"), D(1999, 1, 15)),
       D(1999, 1, 15), 0, D(2000, 3, 15), T(9, 0), false},
      {"every 4 years from 29 February", At(Custom(4, "year(s)"),
                                            D(1896, 2, 29)),
       D(1896, 2, 29), 0, D(1900, 3, 1), T(9, 0), false},
      {"once completes and keeps its date", At(Rule("Once"), 500), 600, 0,
       500, T(9, 0), true},
      {"unknown schedule type is custom",
       At(Typed(Custom(1, "day(s)"), "Weekly   "), 500), 500,
       0, 501, T(9, 0), false},
      {"monthly from no date (day 0, 28 December 1800)", At(Rule("Monthly"), 0),
       0, 0, D(1801, 1, 28), T(9, 0), false},
      {"monthly from before 1801 has no valid step",
       At(Rule("Monthly"), D(1800, 11, 15)), 10, 0, D(1800, 11, 15), T(9, 0),
       true},
      {"yearly from before 1801 has no valid step",
       At(Rule("Yearly"), D(1799, 11, 15)), 10, 0, D(1799, 11, 15), T(9, 0),
       true},
      // No occurrence before the end of 2099: the task is finished.
      {"monthly past 2099", At(Rule("Monthly"), D(2099, 12, 15)),
       D(2099, 12, 15), 0, D(2099, 12, 15), T(9, 0), true},
      {"month end past 2099", At(MonthEnd(), D(2099, 12, 31)),
       D(2099, 12, 31), 0, D(2099, 12, 31), T(9, 0), true},
      {"huge day interval does not overflow", At(Custom(INT_MAX, "days"), 500),
       500, 0, 500, T(9, 0), true},
      {"huge month interval does not overflow",
       At(Custom(INT_MAX, "months"), 500), 500, 0, 500, T(9, 0), true},
      {"minutes past 2099", At(Custom(1440 * 200, "minutes"), kLastValidDate),
       kLastValidDate, T(10, 0), kLastValidDate, T(9, 0), true},
  };
  // A fresh FakeDialogs for each case shows that none of these cases opens a message box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule task = c.task;
    FakeDialogs dialogs;
    NextOccurrence(task, c.ref_date, c.ref_time, dialogs);
    EXPECT_EQ(task.Date, c.want_date);
    EXPECT_EQ(task.Time, c.want_time);
    EXPECT_EQ(task.Completed, c.want_completed);
    EXPECT_TRUE(dialogs.shown.empty());
  }
}

// The interval is clamped before it is used, and the clamped value stays in the task. From day 500
// with reference 502, one-day steps give 503.
TEST(NextOccurrenceTest, EveryBelowOneBecomesOneAndStays) {
  Schedule task = At(Custom(-5, "day(s)"), 500);
  FakeDialogs dialogs;
  NextOccurrence(task, 502, 0, dialogs);
  EXPECT_EQ(task.Every, 1);
  EXPECT_EQ(task.Date, 503);
}

// "fortnights" reads as "for", "mi" is too short and "" is empty, so all three are invalid. Dates
// before the reference move to 601, the day after 600, while 700 is already later and is kept.
TEST(NextOccurrenceTest, InvalidUnitWarnsAndMovesPastTheReference) {
  struct {
    const char* unit;
    Date date;
    Date want;
  } cases[] = {{"fortnights", 500, 601}, {"mi", 500, 601}, {"", 700, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    Schedule task = At(Custom(0, c.unit), c.date, T(8, 15));
    FakeDialogs dialogs;
    NextOccurrence(task, 600, T(23, 0), dialogs);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Custom repetition is not set up properly.  Select units.");
    EXPECT_EQ(dialogs.shown[0].caption, "Invalid Units");
    EXPECT_EQ(dialogs.shown[0].buttons, unsigned{kButtonOk});
    EXPECT_EQ(task.Date, c.want);
    EXPECT_EQ(task.Time, T(8, 15));
    EXPECT_EQ(task.Every, 1);
  }
}

TEST(DateMatchesScheduleTypeTest, Table) {
  const Schedule last_friday =
      Ordinals(Rule("Day of Month", "-----F-"), 0, 0, 0, 0, 1);
  const Schedule second_tuesday =
      Ordinals(Rule("Day of Month", "--T----"), 0, 1, 0, 0, 0);
  struct {
    const char* name;
    Schedule task;
    Date date;
    bool want;
  } cases[] = {
      {"last Friday 25 June 1999", last_friday, D(1999, 6, 25), true},
      {"Friday 18 June 1999 is not the last", last_friday, D(1999, 6, 18),
       false},
      {"a Thursday in the last week", last_friday, D(1999, 6, 24), false},
      {"2nd Tuesday", second_tuesday, D(1999, 6, 8), true},
      {"1st Tuesday", second_tuesday, D(1999, 6, 1), false},
      {"ticked weekday, no ordinal: every such weekday",
       Rule("Day of Month", "--T----"), D(1999, 6, 1), true},
      {"month end", MonthEnd(), D(2000, 2, 29), true},
      {"not month end", MonthEnd(), D(2000, 2, 28), false},
      {"day of week ticked", Rule("Day of Week", "-M-----"), D(1999, 6, 7),
       true},
      {"day of week not ticked", Rule("Day of Week", "-M-----"),
       D(1999, 6, 8), false},
      {"monthly accepts anything", Rule("Monthly"), D(1999, 6, 8), true},
      {"custom accepts anything", Custom(1, "bogus"), D(1999, 6, 8), true},
  };
  // Each case is also checked a second time with date 0, which means the task's own date.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateMatchesScheduleType(c.task, c.date), c.want);
    // A date of 0 asks about the task's own date.
    Schedule own = c.task;
    own.Date = c.date;
    EXPECT_EQ(DateMatchesScheduleType(own, 0), c.want);
  }
}

// The fast implementation against the literal one, over random rules and
// moments across the whole calendar.
class RandomRules {
 public:
  // Fixed seeds make a failing case reproducible from the seed and index printed in the failure
  // message.
  explicit RandomRules(unsigned seed) : rng_(seed) {}

  int Uniform(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
  }
  bool Chance(int percent) { return Uniform(1, 100) <= percent; }

  // A task, a reference moment, and whether it steps in minutes or hours.
  void Make(Schedule* task, Date* r, Time* rt) {
    // Repeated entries give some types more weight. "Weekly" is not a known type, so it takes the
    // custom path.
    static const char* kTypes[] = {"Once",         "Day of Week", "Day of Week",
                                   "Day of Month", "Day of Month", "Monthly",
                                   "Yearly",       "Custom",      "Custom",
                                   "Custom",       "Weekly"};
    // "mi" and "fortnight" are included on purpose to trigger the invalid-unit branch.
    static const char* kUnits[] = {"minute(s)", "Hour(s)", "day(s)", "WEEK(S)",
                                   "month(s)",  "year(s)", "mi",     "fortnight"};
    Schedule t;
    t.ScheduleType = kTypes[Uniform(0, 10)];
    bool* days[7] = {&t.Sunday, &t.Monday, &t.Tuesday, &t.Wednesday,
                     &t.Thursday, &t.Friday, &t.Saturday};
    // 15% of tasks tick no weekday at all. The rest tick each weekday with a chance drawn once per
    // task.
    const int weekday_chance = Chance(15) ? 0 : Uniform(10, 60);
    for (bool* day : days) *day = Chance(weekday_chance);
    const int ordinal_chance = Chance(30) ? 0 : Uniform(10, 50);
    for (bool* o : {&t.Every1st, &t.Every2nd, &t.Every3rd, &t.Every4th,
                    &t.EveryLast}) {
      *o = Chance(ordinal_chance);
    }
    t.LastDayofMonth = Chance(15);
    t.EveryType = kUnits[Uniform(0, 7)];
    // fine marks minute units and hours marks hour units, since their intervals need different
    // ranges.
    const bool fine = t.EveryType[0] == 'm' && t.EveryType[1] == 'i';
    const bool hours = t.EveryType[0] == 'H';
    // 10% of intervals are zero or negative, to test the clamp. 10% are about a day long, to test
    // midnight wraps. 10% are large: minute values of 360000 or more reach the 255-day cap. The
    // rest are between 1 and 13.
    switch (Uniform(0, 9)) {
      case 0: t.Every = Uniform(-3, 0); break;
      case 1: t.Every = fine ? Uniform(1380, 3000) : hours ? Uniform(20, 60)
                                                          : Uniform(20, 400);
        break;
      case 2: t.Every = fine ? Uniform(360000, 1000000) : hours ? Uniform(5000, 9000)
                                                               : Uniform(1, 40);
        break;
      default: t.Every = Uniform(1, 13); break;
    }
    // Dates at month ends and on 29 February are where the rules bend.
    const int year = Uniform(1801, 2099);
    const int month = Uniform(1, 12);
    const int last = DaysInMonth(month, year);
    const int day = Chance(40) ? Uniform(std::max(1, last - 3), last)
                               : Uniform(1, last);
    t.Date = DateFromCivil(year, month, day);
    if (Chance(5)) t.Date = DateFromCivil(year, 2, IsLeapYear(year) ? 29 : 28);
    t.Time = Chance(10) ? 0 : Uniform(1, kOneDay);
    // Minute and hour rules are checked one step at a time by the
    // reference: keep their distance moderate.
    const bool timed = t.ScheduleType == "Custom" || t.ScheduleType == "Weekly";
    // The reference steps once per interval, so minute and hour rules stay within 40 days. Other
    // rules usually reach 2000 days and sometimes 40000, which goes past 2099.
    const int reach = timed && (fine || hours) ? 40 : Chance(10) ? 40000 : 2000;
    *r = t.Date + Uniform(-60, reach);
    if (Chance(10)) *r = t.Date;
    *r = std::min(*r, kLastValidDate);
    *rt = Chance(15) ? 0 : Chance(15) ? t.Time : Uniform(1, kOneDay);
    *task = t;
  }

 private:
  std::mt19937 rng_;
};

// Both implementations must give the same whole task and the same number of invalid-unit messages
// for each of the 150000 draws.
TEST(NextOccurrenceTest, AgreesWithTheLiteralRulesOnRandomTasks) {
  const naive::Reference reference;
  for (unsigned seed : {1u, 2u, 3u}) {
    RandomRules random(seed);
    for (int i = 0; i < 50000; ++i) {
      Schedule task;
      Date r;
      Time rt;
      random.Make(&task, &r, &rt);
      int messages = 0;
      const Schedule want = reference.NextOccurrence(task, r, rt, &messages);
      FakeDialogs dialogs;
      Schedule got = task;
      NextOccurrence(got, r, rt, dialogs);
      ASSERT_EQ(got, want)
          << "seed " << seed << " case " << i << ": " << task.ScheduleType
          << " every " << task.Every << " " << task.EveryType << " from "
          << task.Date << "/" << task.Time << " ref " << r << "/" << rt
          << " got " << got.Date << "/" << got.Time << " completed "
          << got.Completed << ", want " << want.Date << "/" << want.Time
          << " completed " << want.Completed;
      ASSERT_EQ(static_cast<int>(dialogs.shown.size()), messages);
      // Every date the day rules produce is one the editor accepts.
      const bool any_weekday = task.Sunday || task.Monday || task.Tuesday ||
                               task.Wednesday || task.Thursday ||
                               task.Friday || task.Saturday;
      const bool patterned =
          (task.ScheduleType == "Day of Week" && any_weekday) ||
          (task.ScheduleType == "Day of Month" &&
           (any_weekday || task.LastDayofMonth));
      // When a patterned task moved to a new date and is not completed, its new date must fit its
      // own pattern.
      if (patterned && !got.Completed && got.Date != task.Date) {
        ASSERT_TRUE(DateMatchesScheduleType(got, 0))
            << task.ScheduleType << " " << got.Date;
      }
      // DateMatchesScheduleType and the reference must agree on the task's original date.
      ASSERT_EQ(DateMatchesScheduleType(task, 0),
                reference.DateMatches(task, 0));
    }
  }
}

}  // namespace
}  // namespace vtsk
