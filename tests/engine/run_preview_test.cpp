// The "vtsk next" preview must list exactly the moments the engine itself
// produces when the task runs on time at each of them. The reference here is
// the real engine on an in-memory store: NextOccurrence, then ApplyExceptions
// writing its shifted copies, as the due scan does after a run.
#include "engine/run_preview.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/calendar.h"
#include "engine/exception_rules.h"
#include "engine/exceptions.h"
#include "engine/next_occurrence.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "store/store.h"
#include "store/table.h"

namespace vtsk {
namespace {

// Hours and minutes only, one unit above the plain sum so that midnight is not the zero "no time"
// value.
Time At(int h, int m) { return h * kOneHour + m * kOneMinute + 1; }

// Runs the task `count` times through the real engine and records each run
// moment (a passed-over occurrence with a shifted copy runs as that copy).
std::vector<RunMoment> EngineRuns(const Schedule& task, const std::vector<Holidays>& holidays,
                                  Date today, int count) {
  // Each reference run gets its own in-memory store, so holidays and shifted copies from one case
  // never reach another.
  auto store = Store::Create("", /*in_memory=*/true);
  Table<Schedule> schedule(*store);
  Table<Holidays> holiday_table(*store);
  for (const Holidays& h : holidays) {
    holiday_table.Clear();
    holiday_table.rec = h;
    EXPECT_TRUE(holiday_table.Add().ok());
  }
  FakeClock clock(today, At(0, 0));
  FakeDialogs dialogs;
  const ExceptionContext context{holiday_table, store->Main(), clock, dialogs};
  schedule.Clear();
  schedule.rec = task;
  EXPECT_TRUE(schedule.Add().ok());
  // Saved as the task editor saves a new task.
  if (!ApplyExceptions(schedule, context, false)) {
    EXPECT_TRUE(schedule.Put().ok());
  }

  std::vector<RunMoment> runs;
  while (static_cast<int>(runs.size()) < count) {
    schedule.Clear();
    schedule.rec.ID = task.ID;
    EXPECT_TRUE(schedule.Get(Schedule::KeyID).ok());
    Schedule t = schedule.rec;
    // A run that is not passed over is recorded at its own moment with 0 as the third field. A
    // passed-over run with a linked copy is recorded at the copy's moment, with the date it was
    // moved from.
    if (!t.SkipNextTime) {
      runs.push_back({t.Date, t.Time, 0});
    } else if (t.ExceptionLink != 0) {
      Table<Schedule> copies(*store);
      copies.Clear();
      copies.rec.ID = t.ExceptionLink;
      EXPECT_TRUE(copies.Get(Schedule::KeyID).ok());
      runs.push_back({copies.rec.Date, copies.rec.Time, t.Date});
    }
    if (t.ScheduleType == "Once") break;
    // The clock and NextOccurrence both start one unit after the run, so the occurrence just run
    // is not found again.
    clock.Set(t.Date, t.Time + 1);
    NextOccurrence(schedule.rec, t.Date, t.Time + 1, dialogs);
    if (schedule.rec.Completed) break;
    // The skip flag is cleared before exceptions are checked again, so each occurrence is judged
    // fresh; the true argument marks this as a check after a run.
    schedule.rec.SkipNextTime = false;
    if (!ApplyExceptions(schedule, context, true)) {
      EXPECT_TRUE(schedule.Put().ok());
    }
  }
  return runs;
}

Schedule Weekly(std::initializer_list<int> weekdays, Date date, Time time) {
  Schedule t;
  t.ID = 1;
  t.TaskType = "Run Program";
  t.Description = "weekly";
  t.ScheduleType = "Day of Week";
  for (int d : weekdays) {
    // Weekday indexes run from 0 for Sunday to 6 for Saturday, so {1, 5} means Monday and Friday.
    bool* flags[7] = {&t.Sunday, &t.Monday, &t.Tuesday, &t.Wednesday,
                      &t.Thursday, &t.Friday, &t.Saturday};
    *flags[d] = true;
  }
  t.Date = date;
  t.Time = time;
  // Every and EveryType start as one hour, and the Custom cases below override them.
  t.Every = 1;
  t.EveryType = "hour(s)";
  return t;
}

TEST(RunPreview, MatchesTheEngineRunByRun) {
  // The Monday and the Friday of the same week in January 2027, used as the start date and the
  // holiday date.
  const Date monday = DateFromCivil(2027, 1, 4);
  const Date friday = DateFromCivil(2027, 1, 8);
  struct Case {
    const char* name;
    Schedule task;
    std::vector<Holidays> holidays;
  };
  std::vector<Case> cases;
  {
    Schedule t = Weekly({1, 5}, monday, At(9, 0));
    t.ExceptHolidays = true;
    t.ShiftType = "Next Day";
    cases.push_back({"holiday on a Friday, shifted to the next day", t,
                     {{friday, "Fixed", false}, {DateFromCivil(2026, 1, 18), "Annual", true}}});
  }
  {
    // Start date monday + 5 is Saturday 9 January.
    Schedule t = Weekly({0, 6}, monday + 5, At(7, 30));
    t.ExceptWeekends = true;
    t.ExceptHolidays = true;
    t.ShiftType = "Previous Day";
    cases.push_back({"weekends excluded, shifted back over a holiday Friday", t,
                     {{friday, "Fixed", false}}});
  }
  {
    Schedule t = Weekly({1, 5}, friday, At(9, 0));
    t.ExceptHolidays = true;
    t.ShiftType = "Skip (to Next Valid";
    cases.push_back({"stored on the holiday itself, passed over", t, {{friday, "Fixed", false}}});
  }
  {
    Schedule t = Weekly({}, monday, At(11, 0));
    t.ScheduleType = "Custom";
    t.Every = 90;
    t.EveryType = "minute(s)";
    t.ExceptTime = true;
    t.ExceptTimeBegin = At(12, 0);
    t.ExceptTimeEnd = At(14, 0);
    t.ExceptWeekends = true;
    t.ShiftType = "Next Day";
    cases.push_back({"every 90 minutes outside 12:00-14:00, weekends shifted", t, {}});
  }
  {
    Schedule t = Weekly({}, DateFromCivil(2027, 12, 25), At(8, 0));
    t.ScheduleType = "Yearly";
    t.ExceptHolidays = true;
    t.ShiftType = "Next Day";
    cases.push_back({"yearly on an annual holiday", t, {{DateFromCivil(2026, 12, 25), "Xmas", true}}});
  }
  {
    // The annual row cannot move to 25 December 2027 (a fixed holiday holds
    // that date) but goes straight on to 2028 once that is the first date not
    // before the run day.
    Schedule t = Weekly({0, 1, 2, 3, 4, 5, 6}, DateFromCivil(2028, 12, 20), At(9, 0));
    t.ExceptHolidays = true;
    t.ShiftType = "Next Day";
    cases.push_back({"annual holiday rolled past a year whose date is taken", t,
                     {{DateFromCivil(2026, 12, 25), "Annual", true},
                      {DateFromCivil(2027, 12, 25), "Fixed", false}}});
  }
  {
    Schedule t = Weekly({}, monday, At(9, 0));
    t.ScheduleType = "Custom";
    t.Every = 1;
    t.EveryType = "day(s)";
    t.ExceptHolidays = true;
    t.ShiftType = "Next Day";
    cases.push_back({"daily over a holiday, shifted onto its own next run", t,
                     {{friday, "Fixed", false}}});
  }
  {
    Schedule t = Weekly({}, monday, At(9, 0));
    t.ScheduleType = "Custom";
    t.Every = 1;
    t.EveryType = "day(s)";
    t.ExceptHolidays = true;
    t.ShiftType = "Previous Day";
    cases.push_back({"daily over a holiday, shifted back onto its own last run", t,
                     {{friday, "Fixed", false}}});
  }
  {
    Schedule t = Weekly({}, monday, At(8, 0));
    t.ScheduleType = "Custom";
    t.Every = 90;
    t.EveryType = "minute(s)";
    t.ExceptTime = true;
    t.ExceptTimeBegin = At(18, 0);
    // The range begins after it ends, so the excluded time wraps across midnight.
    t.ExceptTimeEnd = At(8, 0);
    cases.push_back({"every 90 minutes, the night from 18:00 to 08:00 excluded", t, {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the reference run and the preview start one day before the task's first date.
    const Date today = c.task.Date - 1;
    const std::vector<RunMoment> want = EngineRuns(c.task, c.holidays, today, 40);
    // At least ten reference runs, so each case covers several shifts and skips and not just the
    // first.
    ASSERT_GE(want.size(), 10u);

    // The preview starts from the task as stored after saving.
    auto store = Store::Create("", true);
    Table<Schedule> schedule(*store);
    Table<Holidays> holidays(*store);
    for (const Holidays& h : c.holidays) {
      holidays.Clear();
      holidays.rec = h;
      ASSERT_TRUE(holidays.Add().ok());
    }
    FakeClock clock(today, At(0, 0));
    FakeDialogs dialogs;
    schedule.Clear();
    schedule.rec = c.task;
    ASSERT_TRUE(schedule.Add().ok());
    if (!ApplyExceptions(schedule, {holidays, store->Main(), clock, dialogs}, false)) {
      ASSERT_TRUE(schedule.Put().ok());
    }
    schedule.Clear();
    schedule.rec.ID = c.task.ID;
    ASSERT_TRUE(schedule.Get(Schedule::KeyID).ok());
    // The preview gets what the store holds after saving, plus the linked copy if there is one,
    // just as the due scan would find them.
    const Schedule stored = schedule.rec;
    std::optional<Schedule> copy;
    if (stored.ExceptionLink != 0) {
      schedule.Clear();
      schedule.rec.ID = stored.ExceptionLink;
      ASSERT_TRUE(schedule.Get(Schedule::KeyID).ok());
      copy = schedule.rec;
    }
    std::vector<RunMoment> got;
    // The preview is asked for as many moments as the engine produced, so both lists can be
    // compared whole.
    PreviewRuns(stored, copy, c.holidays, today, static_cast<long long>(want.size()), dialogs,
                [&got](const RunMoment& m) { got.push_back(m); });
    EXPECT_EQ(got, want);
    // No moment comes twice: a shifted copy never doubles a regular run.
    for (std::size_t i = 1; i < got.size(); ++i) {
      EXPECT_LT(CompareMoments(got[i - 1].date, got[i - 1].time, got[i].date, got[i].time), 0)
          << i;
    }
    const ExceptedTimes range = ExceptedTimes::Of(c.task);
    for (const RunMoment& m : got) {
      if (c.task.ExceptTime) {
        // The end of an excepted range is allowed as a run time, so a shift to the moment the
        // range closes passes.
        EXPECT_TRUE(!range.Contains(m.time) || m.time == range.end) << m.time;
      }
    }
  }
}

TEST(RunPreview, OnceTaskRunsOnceAndCountLimits) {
  Schedule once = Weekly({}, DateFromCivil(2027, 3, 1), At(10, 0));
  once.ScheduleType = "Once";
  FakeDialogs dialogs;
  std::vector<RunMoment> got;
  // A Once task gives one moment even though ten are asked for.
  PreviewRuns(once, std::nullopt, {}, once.Date, 10, dialogs,
              [&got](const RunMoment& m) { got.push_back(m); });
  EXPECT_EQ(got, (std::vector<RunMoment>{{once.Date, At(10, 0), 0}}));

  got.clear();
  const Schedule weekly = Weekly({1}, DateFromCivil(2027, 3, 1), At(10, 0));
  // With a count of 3, a Monday-only weekly task stops after three Mondays, 7 days apart.
  PreviewRuns(weekly, std::nullopt, {}, weekly.Date, 3, dialogs,
              [&got](const RunMoment& m) { got.push_back(m); });
  EXPECT_EQ(got, (std::vector<RunMoment>{{weekly.Date, At(10, 0), 0},
                                         {weekly.Date + 7, At(10, 0), 0},
                                         {weekly.Date + 14, At(10, 0), 0}}));
}

TEST(RunPreview, StaleCompletedDoesNotHideRuns) {
  // A history copy enabled again carries Completed; the due scan runs it all
  // the same (only the rule ends a task), so the preview lists its runs.
  FakeDialogs dialogs;
  Schedule once = Weekly({}, DateFromCivil(2027, 3, 1), At(10, 0));
  once.ScheduleType = "Once";
  once.Completed = true;
  Schedule weekly = Weekly({1}, DateFromCivil(2027, 3, 1), At(10, 0));
  weekly.Completed = true;
  struct Case {
    const Schedule& task;
    std::vector<RunMoment> want;
  };
  // Completed set on the task does not cut the list short: the Once task still gives its single
  // run and the weekly task gives both runs asked for.
  const Case cases[] = {
      {once, {{once.Date, At(10, 0), 0}}},
      {weekly, {{weekly.Date, At(10, 0), 0}, {weekly.Date + 7, At(10, 0), 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.task.ScheduleType);
    std::vector<RunMoment> got;
    PreviewRuns(c.task, std::nullopt, {}, c.task.Date, 2, dialogs,
                [&got](const RunMoment& m) { got.push_back(m); });
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
}  // namespace vtsk
