#pragma once

#include "platform/status.h"
#include "store/database.h"
#include "store/schedule.h"
#include "store/table.h"
#include "store/task_numbers.h"

namespace vtsk {

// Adds `schedule.rec` as a new row numbered by the task-number rule (highest
// ID + 1, raised while taken), numbering and adding in one transaction so
// that another process sharing the file cannot take the same number between
// the two. Inside a caller's transaction it simply joins it.
inline Status AddAsNewTask(Table<Schedule>& schedule, Database& db) {
  const bool own = !db.InTransaction();
  if (own) {
    if (Status s = db.Begin(2); !s.ok()) return s;
  }
  std::int32_t id = 0;
  Status s = NextScheduleId(db, &id);
  if (s.ok()) {
    schedule.rec.ID = id;
    s = schedule.Add();
  }
  if (!own) return s;
  if (!s.ok()) {
    db.Rollback();
    return s;
  }
  return db.Commit();
}

}  // namespace vtsk
