#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/exceptions.h"
#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/schedule.h"
#include "store/table.h"
#include "tasks/editor_rules.h"

namespace vtsk {

// One opening of the task editor, from its opening to OK or Cancel. The
// window keeps the task in `schedule.rec` (the handle it passes to every
// call) and this value beside it.
enum class EditRequest { kInsert, kChange, kDelete };

struct EditSession {
  EditRequest request = EditRequest::kChange;
  Schedule original;            // the task as it was when the editor opened
  std::int64_t row = 0;         // its row (the reserved row of an insert)
  std::int32_t id = 0;          // its number
  bool inserting_copy = false;  // an insert that started from another task
};

// Opens an insert: reserves the new task's number (ReserveTaskId), then gives
// a blank buffer the new-task defaults, or resets a copy (a buffer whose task
// type is set) and gives it its own copy of the original's script lines.
// `preset_date` is the day the caller is showing (0: today).
// On failure the editor closes: nothing is left in the table.
Status BeginInsert(Table<Schedule>& schedule, Date today, Time now, Date preset_date,
                   Dialogs& dialogs, EditSession* session);

// Opens a change on the row last read into `schedule`.
EditSession BeginChange(const Table<Schedule>& schedule);

// The delete request on the row last read: "Confirm Delete", then the
// relational delete with its retry question. Returns whether the row went.
bool DeleteTask(Table<Schedule>& schedule, Dialogs& dialogs);

// Copies the script lines of task `from` to task `to` in one transaction.
Status CopyTaskScript(Database& db, std::int32_t from, std::int32_t to);

// The checks OK runs before anything is written, on the fields as the user
// left them: the date warning (shown, not blocking), a late advance warning
// cleared (shown), then the blocking ones: a date outside 1801..2099, and an
// enabled task without a date. Returns false, after showing the message,
// when the task must not be saved.
bool CheckTaskFields(Schedule& task, Dialogs& dialogs);

enum class SaveOutcome {
  kCompleted,   // saved (or nothing to save): the editor closes, completed
  kStayOpen,    // the user has to act: the editor stays open
  kClosed,      // the user gave up after a failure: the editor closes, cancelled
};

// OK: checks the fields first; with nothing changed in a change, writes
// nothing. Otherwise writes, in one transaction, the task and what its
// exceptions make of it (ApplyExceptions, replacing the shifted copy made for
// its previous date): the task and its shifted copy are stored together or
// not at all. No box is shown while the transaction is open. A change made
// meanwhile by another process is reported and its values loaded into the
// buffer; the reserved row of an insert removed meanwhile is added again.
// After kCompleted the buffer holds the task as stored.
SaveOutcome SaveTask(Table<Schedule>& schedule, const ExceptionContext& context,
                     EditSession& session, Dialogs& dialogs);

// Cancel: an insert removes its reserved row (and the script lines copied to
// it). A change writes nothing.
Status CancelEdit(Table<Schedule>& schedule, const EditSession& session);

}  // namespace vtsk
