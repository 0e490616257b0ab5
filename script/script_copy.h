#pragma once

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// Copies every item of task `source` to task `target` with every field but
// ID unchanged (Sequence included), in one transaction: either the whole
// script is copied or nothing is. A failure (for example a target item
// already holding one of the sequences) is shown after the rollback as
// "Error copying script item <error>", titled "Error!", and returned.
// Inside a transaction the caller already holds, nothing is shown: the
// caller rolls back and reports. `copied` (optional) receives the number of
// items copied (0 after a failure).
Status CopyScript(Database& db, std::int32_t source, std::int32_t target, Dialogs& dialogs,
                  std::int64_t* copied = nullptr);

// Deletes every item of task `task_id`, in one transaction; the same
// failure rules as CopyScript, with "Error deleting script item <error>".
// Asking first is the caller's business ("Clear All" asks, a cancelled
// task copy does not).
Status DeleteScript(Database& db, std::int32_t task_id, Dialogs& dialogs,
                    std::int64_t* deleted = nullptr);

}  // namespace vtsk
