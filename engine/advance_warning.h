#pragma once

#include <string>

#include "engine/engine_seams.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk {

// The text of a task's advance warning: its date and time, a carriage return,
// then the message and/or command according to the task type.
std::string AdvanceWarningText(const Schedule& task);

// Gives at most one advance warning per call: the unwarned task with the
// earliest warning moment, when that moment has passed. The box waits for
// OK; the task is then stored as warned. A task whose occurrence will be
// passed over, and a history copy (disabled and completed), is marked warned
// without a box or log entry, so a copy never warns about an occurrence that
// has already happened. A task switched off keeps its warning pending (it
// comes when the task is switched on again in time) and is looked past.
// Reads one row per call, plus one per switched-off task whose warning
// moment has passed, so its cost does not grow with the table.
// Returns the store's error when reading or writing failed (nothing is
// shown for it; the warning then comes again on the next call).
Status AdvanceWarningScan(Table<Schedule>& schedule, const EngineSeams& seams);

}  // namespace vtsk
