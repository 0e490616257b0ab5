#include "engine/exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "engine/exception_rules.h"
#include "engine/next_occurrence.h"
#include "engine/new_task_row.h"

namespace vtsk {
namespace {

using engine_text::Is;

constexpr int kShiftLimitDays = 10000;

int WeekdayOf(Date d) { return ((d % 7) + 7) % 7; }   // 0 Sunday .. 6 Saturday
bool IsWeekend(Date d) { return WeekdayOf(d) == 0 || WeekdayOf(d) == 6; }

bool IsHoliday(Table<Holidays>& holidays, Date d) {
  holidays.Clear();
  holidays.rec.HolidayDate = d;
  return holidays.Get(Holidays::KeyHolidayDate).ok();
}

// Writes the task in the buffer: rewrites the row last read, or adds the task
// when it has not been stored yet.
Status WriteTask(Table<Schedule>& schedule) {
  if (schedule.Pointer() != 0) return schedule.Put();
  return schedule.Add();
}

// Whether `d` is refused by the task's date exceptions.
bool Excluded(const Schedule& task, Table<Holidays>& holidays, Date d) {
  if (task.ExceptWeekends && IsWeekend(d)) return true;
  if (task.ExceptWeekdays && !IsWeekend(d)) return true;
  return task.ExceptHolidays && IsHoliday(holidays, d);
}

Date Shift(const Schedule& task, Table<Holidays>& holidays, Date d, int step) {
  const Date start = d;
  for (;;) {
    bool acceptable = true;
    if (task.ExceptWeekends && IsWeekend(d)) { acceptable = false; d += step; }
    if (task.ExceptWeekdays && !IsWeekend(d)) { acceptable = false; d += step; }
    if (task.ExceptHolidays && IsHoliday(holidays, d)) { acceptable = false; d += step; }
    if (acceptable || std::abs(d - start) > kShiftLimitDays) return d;
  }
}

// Keeps the first store error met for the caller.
void Note(Status* error, const Status& s) {
  if (error != nullptr && error->ok() && !s.ok()) *error = s;
}

// Deletes the task's earlier copy `previous_copy` while it is still pending
// (an enabled "Once" task). The link may be stale: once the copy has run and
// been removed, its number goes to the next row added, most often the copy's
// own history copy, which is left alone. Leaves the buffer on the row it held.
void DeletePendingCopy(Table<Schedule>& schedule, std::int32_t previous_copy, Status* error) {
  const Schedule task = schedule.rec;
  const std::int64_t task_row = schedule.Pointer();
  schedule.Clear();
  schedule.rec.ID = previous_copy;
  if (schedule.Get(Schedule::KeyID).ok() && !schedule.rec.Disabled &&
      Is(schedule.rec.ScheduleType, "Once")) {
    Note(error, schedule.Delete());
  }
  if (task_row == 0 || !schedule.Reget(task_row).ok()) schedule.rec = task;
}

// Adds the buffer (dated on the shifted day) as a "Once" copy and links the
// recurring task to it. Leaves the recurring task, as stored, in the buffer.
void MakeShiftedCopy(Table<Schedule>& schedule, const ExceptionContext& context,
                     bool keep_previous_copy, bool skip_before, Status* error) {
  Schedule& task = schedule.rec;
  const std::int32_t previous_copy = task.ExceptionLink;
  const std::int32_t task_id = task.ID;
  task.ExceptionLink = 0;
  task.ScheduleType = "Once";
  task.SkipNextTime = skip_before;
  if (Status s = AddAsNewTask(schedule, context.db); !s.ok()) return Note(error, s);
  const std::int32_t copy_id = schedule.rec.ID;

  schedule.Clear();
  schedule.rec.ID = task_id;
  if (Status s = schedule.Get(Schedule::KeyID); !s.ok()) return Note(error, s);
  schedule.rec.ExceptionLink = copy_id;
  if (Status s = schedule.Put(); !s.ok()) return Note(error, s);

  if (!keep_previous_copy && previous_copy != 0 && previous_copy != copy_id) {
    DeletePendingCopy(schedule, previous_copy, error);
  }
}

// Whether a copy at the shifted date would only repeat a run: moved forward
// onto one of the task's own later occurrences, or back onto a moment that
// has already come (the task or an earlier copy of it was handled there; a
// copy dated in the past would run at once as a missed task).
bool CopyRepeatsARun(const Schedule& task, Date excluded, Date shifted, const Clock& clock) {
  if (shifted > excluded) return RuleRunsAt(task, excluded, task.Time, shifted, task.Time);
  const Moment now = CurrentMoment(clock);
  return CompareMoments(shifted, task.Time, now.date, now.time) <= 0;
}

}  // namespace

bool DateExcluded(const Schedule& task, Table<Holidays>& holidays, Date d) {
  return Excluded(task, holidays, d);
}

void RollAnnualHolidays(Table<Holidays>& holidays, Date today) {
  // Collect first: moving a row changes its place in the key order.
  std::vector<std::int64_t> past_annual;
  holidays.SetFirst(Holidays::KeyHolidayDate);
  while (holidays.Next().ok()) {
    if (holidays.rec.HolidayDate >= today) break;
    if (holidays.rec.Annual) past_annual.push_back(holidays.Pointer());
  }
  for (std::int64_t row : past_annual) {
    if (!holidays.Reget(row).ok()) continue;
    Date d = holidays.rec.HolidayDate;
    // A list not checked for years catches up at once, so the holiday is
    // found on its date this year rather than a year behind.
    while (d < today) {
      const Date next = MakeDate(Month(d), Day(d), Year(d) + 1);
      if (next <= d) break;   // beyond the last valid year
      d = next;
    }
    if (d == holidays.rec.HolidayDate) continue;
    holidays.rec.HolidayDate = d;
    holidays.Put();           // a date already taken keeps the row where it was
  }
}

bool ApplyExceptions(Table<Schedule>& schedule, const ExceptionContext& context,
                     bool keep_previous_copy, Status* error) {
  Schedule& task = schedule.rec;
  if (Is(task.ScheduleType, "Once")) {
    task.ExceptTime = task.ExceptWeekends = task.ExceptWeekdays = task.ExceptHolidays = false;
    task.ExceptTimeBegin = task.ExceptTimeEnd = 0;
    task.ExceptOther.clear();
    return false;
  }
  if (!task.ExceptTime && !task.ExceptWeekends && !task.ExceptWeekdays && !task.ExceptHolidays)
    return false;

  const bool date_exceptions = task.ExceptWeekends || task.ExceptWeekdays || task.ExceptHolidays;
  bool moved = false;
  bool excluded = false;
  if (task.ExceptTime) moved = ExceptTimeStep(task, context.dialogs);
  if (date_exceptions) {
    if (task.ExceptWeekends) task.ExceptWeekdays = false;   // weekends win
    if (task.ExceptHolidays) RollAnnualHolidays(context.holidays, context.clock.Today());
    excluded = Excluded(task, context.holidays, task.Date);
    if (excluded) {
      const bool skip_before = task.SkipNextTime;
      task.SkipNextTime = true;
      const char shift = task.ShiftType.empty() ? ' ' : task.ShiftType.front();
      if (shift == 'N' || shift == 'P') {
        const Date shifted = Shift(task, context.holidays, task.Date, shift == 'N' ? 1 : -1);
        if (CopyRepeatsARun(task, task.Date, shifted, context.clock)) {
          // The task is passed over on its excluded date and runs at the
          // copy's moment by itself: no copy, and none of an earlier date.
          const std::int32_t previous_copy = task.ExceptionLink;
          task.ExceptionLink = 0;
          if (Status s = WriteTask(schedule); !s.ok()) {
            Note(error, s);
            return true;
          }
          if (!keep_previous_copy && previous_copy != 0) {
            DeletePendingCopy(schedule, previous_copy, error);
          }
          return true;
        }
        if (Status s = WriteTask(schedule); !s.ok()) {
          Note(error, s);
          return true;
        }
        task.Date = shifted;
        MakeShiftedCopy(schedule, context, keep_previous_copy, skip_before, error);
        return true;
      }
    }
  }
  if (excluded || moved) {
    Note(error, WriteTask(schedule));
    return true;
  }
  return false;
}

}  // namespace vtsk
