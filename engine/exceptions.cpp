#include "engine/exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "engine/next_occurrence.h"
#include "engine/new_task_row.h"

namespace vtsk {
namespace {

using engine_text::Is;

constexpr int kTimeStepAttempts = 100;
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

// Returns true when the task moved.
bool TimeStep(Schedule& task, const ExceptionContext& context) {
  if (task.ExceptTimeEnd == 0) task.ExceptTimeEnd = kTimeOfDayEnd;
  auto inside = [&task] {
    return task.ExceptTimeBegin <= task.Time && task.Time <= task.ExceptTimeEnd;
  };
  const Date start_date = task.Date;
  const Time start_time = task.Time;
  bool moved = false;
  int attempts = 0;
  while (attempts < kTimeStepAttempts && inside()) {
    moved = true;
    NextOccurrence(task, task.Date, task.Time, context.dialogs);
    ++attempts;
  }
  if (attempts == kTimeStepAttempts && inside()) {
    // Date rules keep the time of day and the minute/hour rules never move a
    // task past its own moment, so the loop cannot leave the range by itself.
    task.Date = start_date;
    task.Time = start_time;
    NextOccurrence(task, start_date, start_time, context.dialogs);
    task.Time = task.ExceptTimeEnd;
  }
  return moved;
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

// Adds the buffer (dated on the shifted day) as a "Once" copy and links the
// recurring task to it. Leaves the recurring task, as stored, in the buffer.
void MakeShiftedCopy(Table<Schedule>& schedule, const ExceptionContext& context,
                     bool keep_previous_copy, bool skip_before) {
  Schedule& task = schedule.rec;
  const std::int32_t previous_copy = task.ExceptionLink;
  const std::int32_t task_id = task.ID;
  task.ExceptionLink = 0;
  task.ScheduleType = "Once";
  task.SkipNextTime = skip_before;
  if (!AddAsNewTask(schedule, context.db).ok()) return;
  const std::int32_t copy_id = schedule.rec.ID;

  schedule.Clear();
  schedule.rec.ID = task_id;
  if (!schedule.Get(Schedule::KeyID).ok()) return;
  schedule.rec.ExceptionLink = copy_id;
  schedule.Put();

  if (!keep_previous_copy && previous_copy != 0 && previous_copy != copy_id) {
    const Schedule recurring = schedule.rec;
    const std::int64_t recurring_row = schedule.Pointer();
    schedule.Clear();
    schedule.rec.ID = previous_copy;
    // The link may be stale: once the copy has run and been removed, its
    // number goes to the next row added, most often the copy's own history
    // copy. Only a pending copy (an enabled "Once" task) is replaced.
    if (schedule.Get(Schedule::KeyID).ok() && !schedule.rec.Disabled &&
        Is(schedule.rec.ScheduleType, "Once")) {
      schedule.Delete();
    }
    // Leave the recurring task in the buffer, positioned on its row, as the
    // caller expects after a true result.
    if (!schedule.Reget(recurring_row).ok()) schedule.rec = recurring;
  }
}

}  // namespace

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
                     bool keep_previous_copy) {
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
  if (task.ExceptTime) moved = TimeStep(task, context);
  if (date_exceptions) {
    if (task.ExceptWeekends) task.ExceptWeekdays = false;   // weekends win
    if (task.ExceptHolidays) RollAnnualHolidays(context.holidays, context.clock.Today());
    excluded = Excluded(task, context.holidays, task.Date);
    if (excluded) {
      const bool skip_before = task.SkipNextTime;
      task.SkipNextTime = true;
      const char shift = task.ShiftType.empty() ? ' ' : task.ShiftType.front();
      if (shift == 'N' || shift == 'P') {
        if (!WriteTask(schedule).ok()) return true;
        task.Date = Shift(task, context.holidays, task.Date, shift == 'N' ? 1 : -1);
        MakeShiftedCopy(schedule, context, keep_previous_copy, skip_before);
        return true;
      }
    }
  }
  if (excluded || moved) {
    WriteTask(schedule);
    return true;
  }
  return false;
}

}  // namespace vtsk
