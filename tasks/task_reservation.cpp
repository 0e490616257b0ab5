/*
 * Reserves a new task's number by adding the buffered Schedule row inside one transaction, and
 * deletes reserved rows that were left behind. TryReserve makes a single attempt and sorts its
 * outcome into three kinds. ReserveTaskId repeats it in rounds of three and asks the user between
 * rounds, but a failed number read ends at once with a message. RemoveAbandonedReservations
 * deletes blank rows with one statement, and only when the database reports it was alone at open.
 */
#include "tasks/task_reservation.h"

#include <sqlite3.h>

#include <string>

#include "store/task_numbers.h"
#include "tasks/task_texts.h"

namespace vtsk {
namespace {

constexpr int kAttemptsPerRound = 3;
constexpr int kLockWaitSeconds = 2;

enum class Attempt { kAdded, kAddFailed, kReadFailed };

// One attempt runs begin, next number, add and commit. A failed Begin counts as kAddFailed, so it
// is retried; only a failed number read is kReadFailed. The buffer's ID is put back when the add
// or the commit fails, so the next attempt starts from the same buffer.
Attempt TryReserve(Table<Schedule>& schedule, Status* status) {
  Database& db = schedule.database();
  if (*status = db.Begin(kLockWaitSeconds); !status->ok()) return Attempt::kAddFailed;
  std::int32_t id = 0;
  if (*status = NextScheduleId(db, &id); !status->ok()) {
    db.Rollback();
    return Attempt::kReadFailed;
  }
  const std::int32_t before = schedule.rec.ID;
  schedule.rec.ID = id;
  *status = schedule.Add();
  if (status->ok()) *status = db.Commit();
  if (status->ok()) return Attempt::kAdded;
  // The commit can fail after the add succeeded, so the rollback runs only if a transaction is
  // still open.
  if (db.InTransaction()) db.Rollback();
  schedule.rec.ID = before;
  return Attempt::kAddFailed;
}

}  // namespace

Status ReserveTaskId(Table<Schedule>& schedule, Dialogs& dialogs) {
  for (;;) {
    Status status;
    // status keeps the last failure of the round, and the box then shows its text.
    for (int attempt = 0; attempt < kAttemptsPerRound; ++attempt) {
      switch (TryReserve(schedule, &status)) {
        case Attempt::kAdded:
          return {};
        case Attempt::kReadFailed:
          dialogs.Message("Error: (" + status.text() + ") attempting to access a record from "
                          "the Schedule file.  Returning to previous window.",
                          std::string(task_text::kRetrievalCaption));
          return status;
        case Attempt::kAddFailed:
          break;
      }
    }
    const DialogButton answer =
        dialogs.Show({std::string(task_text::kAutoIncrementText) + status.text() + ".",
                      std::string(task_text::kAutoIncrementCaption), DialogIcon::kExclamation,
                      kButtonRetry | kButtonCancel, kButtonCancel});
    // Any answer but Retry, including the default Cancel, returns the last failure. Retry starts
    // another round of three.
    if (answer != kButtonRetry) return status;
  }
}

Status RemoveAbandonedReservations(Database& db, std::int64_t* removed) {
  if (removed != nullptr) *removed = 0;
  if (!db.AloneAtOpen()) return {};
  if (Status s = db.Exec("DELETE FROM \"Schedule\" WHERE \"TaskType\"='' AND \"Date\"=0 AND "
                         "\"Time\"=0");
      !s.ok())
    return s;
  db.NoteWrite();
  // sqlite3_changes reports the rows changed by the most recent completed INSERT, UPDATE or DELETE
  // on this connection.
  if (removed != nullptr) *removed = sqlite3_changes(db.handle());
  return {};
}

}  // namespace vtsk
