#include "engine/run_preview.h"

#include <algorithm>
#include <cstdlib>

#include "engine/calendar.h"
#include "engine/exception_rules.h"
#include "engine/next_occurrence.h"

namespace vtsk {
namespace {

constexpr int kShiftLimitDays = 10000;

bool IsWeekend(Date d) { return Weekday(d) == 0 || Weekday(d) == 6; }

// The holiday list as the exceptions see it on a given day: annual rows are
// rolled forward to their first date not before that day.
class HolidayList {
 public:
  explicit HolidayList(const std::vector<Holidays>& rows) {
    for (const Holidays& h : rows) {
      if (h.Annual) annual_.push_back(h.HolidayDate);
      else fixed_.push_back(h.HolidayDate);
    }
    std::sort(fixed_.begin(), fixed_.end());
  }

  // As RollAnnualHolidays: the row moves straight to its first date not
  // before `today`; only when that date is taken by another holiday does it
  // stay where it was (the years in between are not looked at).
  void RollTo(Date today) {
    for (Date& row : annual_) {
      Date d = row;
      while (d < today) {
        const Date next = MakeDate(Month(d), Day(d), Year(d) + 1);
        if (next <= d) break;
        d = next;
      }
      if (d != row && !Contains(d)) row = d;
    }
  }

  bool Contains(Date d) const {
    if (std::binary_search(fixed_.begin(), fixed_.end(), d)) return true;
    return std::find(annual_.begin(), annual_.end(), d) != annual_.end();
  }

 private:
  std::vector<Date> fixed_;
  std::vector<Date> annual_;
};

bool Excluded(const Schedule& t, const HolidayList& holidays, Date d) {
  if (t.ExceptWeekends && IsWeekend(d)) return true;
  if (t.ExceptWeekdays && !IsWeekend(d)) return true;
  return t.ExceptHolidays && holidays.Contains(d);
}

Date Shift(const Schedule& t, const HolidayList& holidays, Date d, int step) {
  const Date start = d;
  for (;;) {
    bool acceptable = true;
    if (t.ExceptWeekends && IsWeekend(d)) { acceptable = false; d += step; }
    if (t.ExceptWeekdays && !IsWeekend(d)) { acceptable = false; d += step; }
    if (t.ExceptHolidays && holidays.Contains(d)) { acceptable = false; d += step; }
    if (acceptable || std::abs(d - start) > kShiftLimitDays) return d;
  }
}

// The exceptions applied to the task's new occurrence, without the store:
// the time step moves it, the date step marks it passed over and returns the
// shifted copy's date (0 when there is none).
Date ApplyExceptionsInMemory(Schedule& t, HolidayList& holidays, Moment run, Dialogs& dialogs) {
  const Date today = run.date;
  if (t.ScheduleType == "Once") return 0;
  if (t.ExceptTime) ExceptTimeStep(t, dialogs);
  if (!t.ExceptWeekends && !t.ExceptWeekdays && !t.ExceptHolidays) return 0;
  if (t.ExceptWeekends) t.ExceptWeekdays = false;
  if (t.ExceptHolidays) holidays.RollTo(today);
  if (!Excluded(t, holidays, t.Date)) return 0;
  t.SkipNextTime = true;
  const char shift = t.ShiftType.empty() ? ' ' : t.ShiftType.front();
  if (shift != 'N' && shift != 'P') return 0;
  const Date shifted = Shift(t, holidays, t.Date, shift == 'N' ? 1 : -1);
  // As ApplyExceptions: no copy on a moment the task runs at by itself.
  if (shifted > t.Date ? RuleRunsAt(t, t.Date, t.Time, shifted, t.Time)
                       : CompareMoments(shifted, t.Time, run.date, run.time) <= 0) {
    return 0;
  }
  return shifted;
}

}  // namespace

std::optional<Schedule> PreviewExceptions(Schedule& task, const std::vector<Holidays>& holidays,
                                          Moment now, Dialogs& dialogs) {
  if (task.ScheduleType == "Once") {
    task.ExceptTime = task.ExceptWeekends = task.ExceptWeekdays = task.ExceptHolidays = false;
    task.ExceptTimeBegin = task.ExceptTimeEnd = 0;
    task.ExceptOther.clear();
    return std::nullopt;
  }
  HolidayList list(holidays);
  const bool skip_before = task.SkipNextTime;
  const Date shifted = ApplyExceptionsInMemory(task, list, now, dialogs);
  if (shifted == 0) return std::nullopt;
  Schedule copy = task;
  copy.ExceptionLink = 0;
  copy.ScheduleType = "Once";
  copy.SkipNextTime = skip_before;
  copy.Date = shifted;
  return copy;
}

void PreviewRuns(const Schedule& task, const std::optional<Schedule>& stored_copy,
                 const std::vector<Holidays>& holidays, Date today, long long count,
                 Dialogs& dialogs, const std::function<void(const RunMoment&)>& sink) {
  if (count <= 0) return;
  Schedule t = task;
  // Only the rule decides that a task is finished: the due scan runs a task
  // that carries a stale Completed (a history copy enabled again) like any
  // other, so the preview does too.
  t.Completed = false;
  HolidayList list(holidays);
  list.RollTo(today);
  // The stored occurrence and, when it is passed over, its stored copy.
  Date copy_date = 0;
  Time copy_time = 0;
  if (t.SkipNextTime && stored_copy && !stored_copy->Disabled && !stored_copy->SkipNextTime) {
    copy_date = stored_copy->Date;
    copy_time = stored_copy->Time;
  }
  long long emitted = 0;
  for (;;) {
    if (!t.SkipNextTime) {
      sink({t.Date, t.Time, 0});
      ++emitted;
    } else if (copy_date != 0) {
      sink({copy_date, copy_time, t.Date});
      ++emitted;
    }
    if (emitted >= count || t.ScheduleType == "Once") return;
    // The run happens at the occurrence: today is its date and the reference
    // one hundredth after its time.
    const Date run_date = t.Date;
    const Time run_time = t.Time;
    NextOccurrence(t, run_date, run_time + 1, dialogs);
    if (t.Completed) return;
    if (CompareMoments(t.Date, t.Time, run_date, run_time) <= 0) return;   // cannot advance
    t.SkipNextTime = false;
    copy_date = ApplyExceptionsInMemory(t, list, {run_date, run_time}, dialogs);
    copy_time = t.Time;
    if (t.Completed) return;
  }
}

}  // namespace vtsk
