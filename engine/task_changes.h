#pragma once

#include "engine/exceptions.h"
#include "platform/status.h"
#include "store/holidays.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk {

class Database;

// Changes to a task that its shifted copy (the one-time task that replaces an
// excluded occurrence, named by ExceptionLink) must follow, and the
// re-application of exceptions when the holiday list changes. Each runs in
// one transaction: the caller's when one is open, else its own, waiting at
// most `lock_seconds` for another process's lock; all of it is stored or
// none. Nothing is shown; a failure is returned.

// Removes task `id` with its pending shifted copy (and, through the store,
// the script items and links of both). kNotFound when there is no such task.
Status RemoveTask(Table<Schedule>& schedule, std::int32_t id, int lock_seconds);

// Switches task `id` off or on. Switching off also switches off its pending
// shifted copy; switching on deletes that copy and applies the task's
// exceptions again (so a copy is made afresh if its occurrence is still
// excluded). A task already in the state asked for is left as it is and the
// call succeeds. `schedule` holds the stored task afterwards.
Status SetTaskDisabled(Table<Schedule>& schedule, const ExceptionContext& context, std::int32_t id,
                       bool disabled, int lock_seconds);

// After a holiday was added on `added` or removed from `removed` (0: none;
// both for a changed date): applies the exceptions again to every enabled
// task that excludes holidays and whose occurrence is on such a date, or
// whose shifted copy was moved over one. Such a task's pass-over and copy
// are made afresh for the holiday list as it now stands. `context.holidays`
// must see the change (the same connection, or committed).
Status HolidaysChanged(Table<Schedule>& schedule, const ExceptionContext& context, Date added,
                       Date removed, int lock_seconds);

}  // namespace vtsk
