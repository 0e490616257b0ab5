#include "engine/run_program.h"

#include "engine/engine_text.h"

namespace vtsk {
namespace {

using engine_text::Trim;
using engine_text::TrimRight;

constexpr int kShellSuccessAbove = 32;

bool Started(int result) { return result > kShellSuccessAbove; }

}  // namespace

int StartCommand(Shell& shell, std::string_view command, const std::string& folder) {
  const std::string k(TrimRight(command));
  int result = shell.Open(k, "", folder);
  if (Started(result)) return result;

  // One retry, split into program and parameters.
  std::string text = k;
  std::string file;
  std::string parameters;
  bool split = false;
  if (!text.empty() && text.front() == '"') {
    text.erase(0, 1);
    if (const auto quote = text.find('"'); quote != std::string::npos) {
      file = text.substr(0, quote);
      parameters = std::string(Trim(std::string_view(text).substr(quote + 1)));
      split = true;
    }
  } else if (const auto blank = text.find(' '); blank != std::string::npos) {
    // `text` has no trailing blanks, so any blank lies before its last non-blank.
    file = text.substr(0, blank);
    parameters = std::string(Trim(std::string_view(text).substr(blank + 1)));
    split = true;
  }
  if (!split) file = text;
  result = shell.Open(file, parameters, folder);
  if (Started(result) || !split) return result;

  // Each blank from the right as the boundary between program and parameters
  // (1-based positions len-1 down to 3, as the first split already tried the
  // first blank only).
  for (int i = static_cast<int>(k.size()) - 1; i >= 3 && !Started(result); --i) {
    if (k[i - 1] != ' ') continue;
    result = shell.Open(k.substr(0, i - 1),
                        std::string(Trim(std::string_view(k).substr(i))), folder);
  }
  return result;
}

bool RunProgram(const RunProgramSeams& seams, std::string_view command, std::string_view folder,
                std::int32_t task_id) {
  seams.log.LogEvent(command, "Run Program");
  const std::string start_folder(TrimRight(folder));
  if (engine_text::Upper(TrimRight(command)) != "N/A") {
    const int result = StartCommand(seams.shell, command, start_folder);
    if (!Started(result)) {
      // Logged as well as shown: with nobody at the screen (the headless
      // scheduler) the log is where a failed start is found later.
      seams.log.LogEvent("Error Code " + std::to_string(result) + ": " +
                             std::string(TrimRight(command)),
                         "Could Not Start");
      seams.dialogs.Message("Could not start " + std::string(TrimRight(command)) + ".",
                            "Error Code " + std::to_string(result));
      return false;
    }
  }
  if (task_id != 0) seams.scripts.QueueTaskScript(task_id);
  return true;
}

}  // namespace vtsk
