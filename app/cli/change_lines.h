#pragma once

#include "app/cli/cli_result.h"
#include "app/cli/command_context.h"

namespace vtsk::cli {

// remove, enable, disable and holiday as the command table runs them: the
// command itself, then one line saying what it did (nothing with --quiet,
// and nothing for `holiday list`). A holiday name longer than its field is
// refused before anything is written.
CliResult RunRemoveAndSay(CommandContext& context);
CliResult RunEnableAndSay(CommandContext& context);
CliResult RunDisableAndSay(CommandContext& context);
CliResult RunHolidayAndSay(CommandContext& context);

}  // namespace vtsk::cli
