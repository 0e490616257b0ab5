#pragma once

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/database.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk {

// Reserves the number of a new task: adds the buffer at once as a row under
// the next free number (highest + 1, numbering and adding in one transaction,
// so two editors never get the same number). An add that fails is tried
// again, three times in all; then the "Auto Increment Error" box offers Retry
// (three more attempts) or Cancel. A failure to read the highest number shows
// "Record Retrieval Error" for "Schedule" at once.
// On success the buffer holds the reserved row (its ID set) and the handle is
// positioned on it. On failure nothing was added and the editor closes.
// No box is shown while the transaction is open.
Status ReserveTaskId(Table<Schedule>& schedule, Dialogs& dialogs);

// Removes the rows reserved by editors that never closed (the process was
// killed while a new task was open): blank task type, date 0 and time 0,
// rows no list shows and the due scan never reaches. Their script lines go
// with them. Does nothing unless this process was alone on the file when it
// opened it, since another running program may be editing such a row right
// now. `removed` (may be null) receives how many rows went.
Status RemoveAbandonedReservations(Database& db, std::int64_t* removed = nullptr);

}  // namespace vtsk
