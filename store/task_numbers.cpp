#include "store/task_numbers.h"

#include <sqlite3.h>

namespace vtsk {

Status NextScheduleId(Database& db, std::int32_t* id) {
  sqlite3_stmt* highest = nullptr;
  sqlite3_stmt* taken = nullptr;
  // Both read the task number key (a partial index, which serves only a
  // statement that repeats its condition): at a million tasks a scan of the
  // table would cost a tenth of a second per history copy.
  if (Status s = db.Prepare(kHighestTaskNumberSql, &highest); !s.ok()) return s;
  if (Status s = db.Prepare(kTakenTaskNumberSql, &taken); !s.ok()) return s;
  int rc = sqlite3_step(highest);
  std::int64_t next = rc == SQLITE_ROW ? sqlite3_column_int64(highest, 0) + 1 : 0;
  sqlite3_reset(highest);
  if (rc != SQLITE_ROW) return db.Fail(rc, "highest task number");
  if (next < 1) next = 1;
  for (;;) {
    sqlite3_bind_int64(taken, 1, next);
    rc = sqlite3_step(taken);
    sqlite3_reset(taken);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) return db.Fail(rc, "task number");
    ++next;
  }
  if (next > INT32_MAX) return Status::Error(ErrorCode::kOther, "No task numbers are left");
  *id = static_cast<std::int32_t>(next);
  return {};
}

}  // namespace vtsk
