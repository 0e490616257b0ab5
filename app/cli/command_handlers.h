#pragma once

#include "app/cli/cli_result.h"
#include "app/cli/command_context.h"

namespace vtsk::cli {

// One function per command; each validates all of its input before it
// writes anything.
CliResult RunAdd(CommandContext& context);
CliResult RunList(CommandContext& context);
CliResult RunShow(CommandContext& context);
CliResult RunNext(CommandContext& context);
CliResult RunRemove(CommandContext& context);
CliResult RunEnable(CommandContext& context);
CliResult RunDisable(CommandContext& context);
CliResult RunHoliday(CommandContext& context);
CliResult RunLog(CommandContext& context);
CliResult RunConfig(CommandContext& context);
CliResult RunScheduler(CommandContext& context);

}  // namespace vtsk::cli
