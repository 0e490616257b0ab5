/*
 * Copies and deletes whole task scripts, each inside InTransaction, which opens and commits a
 * transaction only when the caller holds none. Failures in an owned transaction are rolled back
 * and shown; inside the caller's they are only returned.
 */
#include "script/script_copy.h"

#include <limits>
#include <string>
#include <vector>

#include "script/script_rows.h"
#include "store/table.h"

namespace vtsk {
namespace {

constexpr int kLockTimeoutSeconds = 2;

// Runs `work` in a transaction of its own (or the caller's), rolling back
// and showing `message` + the error when it fails.
template <class Work>
Status InTransaction(Database& db, Dialogs& dialogs, const char* message, Work work) {
  // Whether this call opened the transaction decides who commits, rolls back and reports.
  const bool own = !db.InTransaction();
  Status status;
  if (own) status = db.Begin(kLockTimeoutSeconds);
  if (status.ok()) status = work();
  if (own && status.ok()) status = db.Commit();
  if (!status.ok() && own) {
    // Begin may have failed before any transaction opened, so rollback runs only when one is open.
    if (db.InTransaction()) db.Rollback();
    dialogs.Message(message + status.text(), "Error!");
  }
  return status;
}

}  // namespace

Status CopyScript(Database& db, std::int32_t source, std::int32_t target, Dialogs& dialogs,
                  std::int64_t* copied) {
  std::int64_t count = 0;
  const Status status = InTransaction(db, dialogs, "Error copying script item ", [&]() -> Status {
    std::vector<Scripting> items;
    // The whole source script is read before any row is added, so added rows never feed the loop.
    if (Status s = ReadTaskScript(db, source, &items); !s.ok()) return s;
    Table<Scripting> rows(db);
    for (const Scripting& item : items) {
      rows.rec = item;
      rows.rec.ID = target;
      if (Status s = rows.Add(); !s.ok()) return s;
      ++count;
    }
    return {};
  });
  // The count is zeroed on failure even though rows may have been added before the failing one.
  if (copied) *copied = status.ok() ? count : 0;
  return status;
}

Status DeleteScript(Database& db, std::int32_t task_id, Dialogs& dialogs,
                    std::int64_t* deleted) {
  std::int64_t count = 0;
  const Status status = InTransaction(db, dialogs, "Error deleting script item ", [&]() -> Status {
    Table<Scripting> rows(db);
    // Each pass seeks to the first row of task_id through KeyID and deletes it, rather than
    // walking a cursor over rows being deleted; the loop ends when Next runs out of rows or lands
    // on another task.
    for (;;) {
      rows.Clear();
      rows.rec.ID = task_id;
      // The lowest int32 places the seek before every Sequence the task can hold.
      rows.rec.Sequence = std::numeric_limits<std::int32_t>::min();
      rows.SetAt(Scripting::KeyID);
      const Status s = rows.Next();
      if (s.code() == ErrorCode::kNoMoreRows) return {};
      if (!s.ok()) return s;
      if (rows.rec.ID != task_id) return {};
      if (Status d = rows.Delete(); !d.ok()) return d;
      ++count;
    }
  });
  if (deleted) *deleted = status.ok() ? count : 0;
  return status;
}

}  // namespace vtsk
