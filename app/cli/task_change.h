#pragma once

#include "app/cli/cli_result.h"
#include "app/cli/command_context.h"

namespace vtsk::cli {

// vtsk add [options]: adds the task and says so in one line (--quiet: only
// its number).
CliResult AddTask(CommandContext& context);

// vtsk add --dry-run and vtsk next [add options] without an ID: the moments
// the task would run at, as `vtsk next ID` prints them for the same task
// saved. Nothing is written: the task is saved in a store in memory that
// holds a copy of the holiday list.
CliResult PreviewTask(CommandContext& context, long long count);

// vtsk edit ID [add options] [--unset NAMES]: changes the given fields of
// the task, keeping its number; the exceptions are applied again as for a
// new task, all in one transaction.
CliResult RunEdit(CommandContext& context);

}  // namespace vtsk::cli
