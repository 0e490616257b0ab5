#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/cli_result.h"
#include "app/cli/command_context.h"

namespace vtsk::cli {

inline constexpr std::string_view kProgramName = "vtsk";

struct Command {
  std::string_view name;
  std::string_view usage;      // after "vtsk NAME"
  std::string_view summary;    // one line
  std::string_view details;    // more lines of help, may be empty
  std::span<const OptionSpec> options;   // besides --data and --help
  int min_positionals;
  int max_positionals;         // -1: any number
  CliResult (*run)(CommandContext&);
};

std::span<const Command> Commands();
// The options of `vtsk add` that describe a task (shared by edit and next).
std::span<const OptionSpec> AddOptions();
const Command* FindCommand(std::string_view name);

// "vtsk --help": every command with its summary.
std::string GeneralHelp();
// "vtsk NAME --help": usage, summary, details and every option.
std::string CommandHelp(const Command& command);

// The whole program: parses argv, resolves the data folder, runs the
// command, prints its error line. Returns the exit code.
int Main(int argc, char** argv);

}  // namespace vtsk::cli
