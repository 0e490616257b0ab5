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
const char* ShiftTypeText(std::string_view name);     // "next" -> "Next Day"

// The other way: the option word of a stored text, null if it has none.
const char* TaskTypeWord(std::string_view text);      // "Run Program" -> "run"
const char* ScheduleTypeWord(std::string_view text);  // "Day of Week" -> "day-of-week"
const char* EveryTypeWord(std::string_view text);     // "hour(s)" -> "hours"
const char* ShiftTypeWord(std::string_view text);     // "Next Day" -> "next"

}  // namespace vtsk::cli
