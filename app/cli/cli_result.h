#pragma once

#include <string>
#include <utility>

namespace vtsk::cli {

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;   // the command was fine, the world was not
inline constexpr int kExitBadInput = 2;  // nothing was done: the arguments were wrong

// What a command ends with: an exit code and, unless it succeeded, the one
// line printed on standard error (without the "vtsk: " prefix).
struct CliResult {
  int exit_code = kExitOk;
  std::string error;

  bool ok() const { return exit_code == kExitOk; }
  static CliResult Ok() { return {}; }
  static CliResult BadInput(std::string message) { return {kExitBadInput, std::move(message)}; }
  static CliResult Failure(std::string message) { return {kExitFailure, std::move(message)}; }
};

}  // namespace vtsk::cli
