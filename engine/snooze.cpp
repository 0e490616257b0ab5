/*
 * Builds and stores the one-time "Snooze" task that shows a reminder again: Snooze takes the
 * current moment from the clock, fills the row through SnoozeTask, then numbers and adds it in one
 * transaction.
 */
#include "engine/snooze.h"

#include "engine/new_task_row.h"
#include "engine/one_transaction.h"
#include "store/table.h"

namespace vtsk {

Schedule SnoozeTask(const Reminder& reminder, Moment now) {
  const Moment due = NormalizeMoment(now.date, now.time + kSnoozeInterval);
  Schedule task;
  task.Message = reminder.text;
  task.TaskType = "Display Message";
  task.Category = "Snooze";
  task.Description = reminder.title;
  task.ScheduleType = "Once";
  task.Date = due.date;
  task.Time = due.time;
  task.SkipIfMissed = true;
  return task;
}

Status Snooze(Database& db, const Reminder& reminder, const Clock& clock, std::int32_t* id) {
  Table<Schedule> schedule(db);
  schedule.rec = SnoozeTask(reminder, CurrentMoment(clock));
  Status s = InOneTransaction(db, [&] { return AddAsNewTask(schedule, db); });
  if (!s.ok()) return s;
  // *id is written only after the add succeeded; on failure it is left untouched.
  if (id != nullptr) *id = schedule.rec.ID;
  return {};
}

}  // namespace vtsk
