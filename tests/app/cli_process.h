#pragma once

#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace vtsk::cli_test {

using test_support::TempFolder;

// What a finished vtsk process left.
struct ProcessResult {
  int exit_code = -1;   // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// The environment every test process gets: HOME and XDG_CONFIG_HOME inside
// `sandbox`, so that no test reads or writes the user's own files.
std::vector<std::string> SandboxEnvironment(const std::string& sandbox);

// Runs the real vtsk with `args` and waits for it.
ProcessResult RunVtsk(const std::vector<std::string>& args, const std::vector<std::string>& env);

// Starts the real vtsk (or a copy of it at `program`) with `args` in the
// background, its output going to `out_file` and `err_file`; returns its PID.
int StartVtsk(const std::vector<std::string>& args, const std::vector<std::string>& env,
              const std::string& out_file, const std::string& err_file,
              const std::string& program = VTSK_CLI_PATH);

// Starts the real vtsk with `args` on a new pseudo-terminal of its own (its
// standard input, output and error, and its controlling terminal, where
// Ctrl+C interrupts it); *terminal is the other end. Returns its PID.
int StartVtskOnTerminal(const std::vector<std::string>& args,
                        const std::vector<std::string>& env, int* terminal);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text, bool executable = false);
bool FileExists(const std::string& path);

}  // namespace vtsk::cli_test
