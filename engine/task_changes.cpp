#include "engine/task_changes.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/engine_text.h"
#include "engine/silent_dialogs.h"
#include "store/database.h"

namespace vtsk {
namespace {

using engine_text::Is;

template <class Work>
Status InOneTransaction(Database& db, int lock_seconds, Work&& work) {
  const bool own = !db.InTransaction();
  if (own) {
    if (Status s = db.Begin(lock_seconds); !s.ok()) return s;
  }
  Status s = work();
  if (!own) return s;
  if (s.ok()) s = db.Commit();
  if (!s.ok() && db.InTransaction()) db.Rollback();
  return s;
}

Status ReadTask(Table<Schedule>& schedule, std::int32_t id) {
  schedule.Clear();
  schedule.rec.ID = id;
  return schedule.Get(Schedule::KeyID);
}

// Reads into `copies` the shifted copy linked from `task` when it is still
// waiting to run (pending, or switched off with its task). A copy that has
// run is gone, and its number may have gone to another row since: only a
// "Once" task that is not completed and was made from this task counts.
Status FindShiftedCopy(Table<Schedule>& copies, const Schedule& task, bool* found) {
  *found = false;
  if (task.ExceptionLink == 0 || task.ExceptionLink == task.ID) return {};
  Status s = ReadTask(copies, task.ExceptionLink);
  if (s.code() == ErrorCode::kNotFound) return {};
  if (!s.ok()) return s;
  const Schedule& copy = copies.rec;
  *found = Is(copy.ScheduleType, "Once") && !copy.Completed &&
           copy.Description == task.Description && copy.TaskType == task.TaskType;
  return {};
}

// Applies the task's exceptions afresh after its copy was removed: the
// pass-over an earlier application set is lifted when `lift_pass_over`, so
// a new copy does not inherit it. Writes the task in every case.
Status Reapply(Table<Schedule>& schedule, const ExceptionContext& context, bool lift_pass_over) {
  if (lift_pass_over) schedule.rec.SkipNextTime = false;
  schedule.rec.ExceptionLink = 0;
  // Inside a transaction: the "Invalid Units" box of a badly set up task is
  // the editor's to show, not this change's.
  SilentDialogs silent;
  const ExceptionContext quiet{context.holidays, context.db, context.clock, silent};
  Status error;
  if (ApplyExceptions(schedule, quiet, /*keep_previous_copy=*/true, &error)) return error;
  return schedule.Put();
}

bool Between(Date d, Date a, Date b) {
  return d != 0 && std::min(a, b) <= d && d <= std::max(a, b);
}

}  // namespace

Status RemoveTask(Table<Schedule>& schedule, std::int32_t id, int lock_seconds) {
  Database& db = schedule.database();
  return InOneTransaction(db, lock_seconds, [&]() -> Status {
    if (Status s = ReadTask(schedule, id); !s.ok()) return s;
    Table<Schedule> copies(db);
    bool found = false;
    if (Status s = FindShiftedCopy(copies, schedule.rec, &found); !s.ok()) return s;
    if (found) {
      if (Status s = copies.Delete(); !s.ok()) return s;
    }
    return schedule.Delete();
  });
}

Status SetTaskDisabled(Table<Schedule>& schedule, const ExceptionContext& context, std::int32_t id,
                       bool disabled, int lock_seconds) {
  Database& db = schedule.database();
  return InOneTransaction(db, lock_seconds, [&]() -> Status {
    if (Status s = ReadTask(schedule, id); !s.ok()) return s;
    if (schedule.rec.Disabled == disabled) return {};
    Table<Schedule> copies(db);
    bool found = false;
    if (Status s = FindShiftedCopy(copies, schedule.rec, &found); !s.ok()) return s;
    schedule.rec.Disabled = disabled;
    if (disabled) {
      if (Status s = schedule.Put(); !s.ok()) return s;
      if (!found || copies.rec.Disabled) return {};
      copies.rec.Disabled = true;
      return copies.Put();
    }
    if (found) {
      if (Status s = copies.Delete(); !s.ok()) return s;
    }
    // A pass-over that came from the exceptions is made again by them if the
    // occurrence is still excluded; one the user asked for stays.
    const bool lift = schedule.rec.SkipNextTime &&
                      (found || DateExcluded(schedule.rec, context.holidays, schedule.rec.Date));
    return Reapply(schedule, context, lift);
  });
}

Status HolidaysChanged(Table<Schedule>& schedule, const ExceptionContext& context, Date added,
                       Date removed, int lock_seconds) {
  Database& db = schedule.database();
  return InOneTransaction(db, lock_seconds, [&]() -> Status {
    // Collect first: rewriting a task moves it in the key being walked.
    std::vector<std::int32_t> candidates;
    schedule.Clear();
    schedule.rec.Disabled = false;
    schedule.rec.Date = std::numeric_limits<Date>::min();
    schedule.SetAt(Schedule::KeyDateEnabled);
    for (;;) {
      const Status s = schedule.Next();
      if (s.code() == ErrorCode::kNoMoreRows) break;
      if (!s.ok()) return s;
      if (schedule.rec.Disabled) break;
      if (schedule.rec.ExceptHolidays && !Is(schedule.rec.ScheduleType, "Once")) {
        candidates.push_back(schedule.rec.ID);
      }
    }
    Table<Schedule> copies(db);
    for (std::int32_t id : candidates) {
      if (Status s = ReadTask(schedule, id); !s.ok()) return s;
      const Date date = schedule.rec.Date;
      bool found = false;
      if (Status s = FindShiftedCopy(copies, schedule.rec, &found); !s.ok()) return s;
      const bool on_date = date == added || date == removed;
      const bool copy_moved_over = found && (Between(added, date, copies.rec.Date) ||
                                             Between(removed, date, copies.rec.Date));
      if (!on_date && !copy_moved_over) continue;
      if (found) {
        if (Status s = copies.Delete(); !s.ok()) return s;
      }
      // The task was passed over on its date because that date was excluded;
      // the exceptions decide that again for the list as it now stands.
      if (Status s = Reapply(schedule, context, schedule.rec.SkipNextTime); !s.ok()) return s;
    }
    return {};
  });
}

}  // namespace vtsk
