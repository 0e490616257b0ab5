#pragma once

#include <string>

#include "app/cli/cli_result.h"
#include "app/cli/command_context.h"
#include "store/schedule.h"

namespace vtsk::cli {

// A one-line note for a "Monthly" task on the 29th to 31st or a "Yearly"
// one on 29 February: in a month (year) without that day the date rolls
// over into the next month, and the task keeps the rolled-over day from
// then on. Says so and points to the month-end rule. "" for any other task.
std::string DayRollNote(const Schedule& task);

// `vtsk enable ID` on a history copy is refused: switched on, the copy of a
// past run would fire its old reminder again. Reads the task named by the
// command's first word; ok when it is no history copy (or cannot be read:
// the command itself then says why).
CliResult RefuseEnablingHistoryCopy(CommandContext& context);

}  // namespace vtsk::cli
