#pragma once

#include "app/cli/arguments.h"
#include "platform/clock.h"
#include "settings/paths.h"

namespace vtsk::cli {

// What every command is handed: its parsed arguments, where the program's
// files are (the data folder already resolved from --data or the
// environment; not created yet) and the clock.
struct CommandContext {
  const ParsedArgs& args;
  Paths paths;
  Clock& clock;
};

}  // namespace vtsk::cli
