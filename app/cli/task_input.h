#pragma once

#include "app/cli/arguments.h"
#include "app/cli/cli_result.h"
#include "platform/date_time.h"
#include "store/schedule.h"

namespace vtsk::cli {

// Fills `task` from the options of "vtsk add" (see its help), starting from
// the task editor's defaults for a new task: today, now, "Day of Week" with
// all seven days, every 1 hour. Checks every option and their combinations;
// the first problem is returned (exit 2) naming the option, and `task` must
// then not be used. Leaves the ID, the date check and the exceptions to the
// caller.
CliResult BuildNewTask(const ParsedArgs& args, Date today, Time now, Schedule* task);

// The stored texts of the choices, by their command-line names.
const char* TaskTypeText(std::string_view name);      // "run" -> "Run Program"; null if unknown
const char* ScheduleTypeText(std::string_view name);  // "day-of-week" -> "Day of Week"
const char* EveryTypeText(std::string_view name);     // "hours" -> "hour(s)"

}  // namespace vtsk::cli
