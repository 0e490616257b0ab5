#include "engine/exception_rules.h"

#include "engine/calendar.h"
#include "engine/silent_dialogs.h"
#include "engine/next_occurrence.h"

namespace vtsk {
namespace {

constexpr int kTimeStepAttempts = 100;
constexpr Time kMidnight = 1;   // 00:00:00.00

}  // namespace

ExceptedTimes ExceptedTimes::Of(const Schedule& task) {
  ExceptedTimes range{task.ExceptTimeBegin, task.ExceptTimeEnd};
  if (range.end == 0 || (range.end == kMidnight && range.begin > kMidnight)) {
    range.end = kTimeOfDayEnd;
  }
  return range;
}

bool ExceptTimeStep(Schedule& task, Dialogs& dialogs) {
  if (task.ExceptTimeEnd == 0) task.ExceptTimeEnd = kTimeOfDayEnd;
  const ExceptedTimes range = ExceptedTimes::Of(task);
  const Date start_date = task.Date;
  const Time start_time = task.Time;
  const bool start_completed = task.Completed;
  bool moved = false;
  int attempts = 0;
  while (attempts < kTimeStepAttempts && range.Contains(task.Time)) {
    moved = true;
    NextOccurrence(task, task.Date, task.Time, dialogs);
    ++attempts;
  }
  if (attempts == kTimeStepAttempts && range.Contains(task.Time)) {
    // The attempts may have walked a yearly task past the last valid year,
    // which marks it finished: that belongs to an attempt, not to the task.
    task.Date = start_date;
    task.Time = start_time;
    task.Completed = start_completed;
    NextOccurrence(task, start_date, start_time, dialogs);
    if (range.Night() && task.Time >= range.begin && task.Date < kLastValidDate) ++task.Date;
    task.Time = range.end;
  }
  return moved;
}

bool RuleRunsAt(const Schedule& task, Date from_date, Time from_time, Date at_date,
                Time at_time) {
  if (CompareMoments(from_date, from_time, at_date, at_time) >= 0) return false;
  Schedule t = task;
  t.Date = from_date;
  t.Time = from_time;
  t.Completed = false;
  if (!DateMatchesScheduleType(t, from_date)) return false;
  // The reference just before `at`, as the rule compares: whole moments for
  // minute and hour rules, dates for the others.
  Date ref_date = at_date;
  Time ref_time = at_time - 1;
  if (!StepsWithinADay(t)) {
    ref_date = at_date - 1;
    ref_time = at_time;
  } else if (ref_time < kMidnight) {
    ref_date = at_date - 1;
    ref_time = kTimeOfDayEnd;
  }
  SilentDialogs silent;
  NextOccurrence(t, ref_date, ref_time, silent);
  return !t.Completed && t.Date == at_date && t.Time == at_time;
}

}  // namespace vtsk
