#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/event_log.h"
#include "engine/script_hooks.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace vtsk {

// Starts `command` through the shell in `folder` and returns the shell's last
// result code (above 32 is success). A command that fails as a whole is tried
// again split into program and parameters: at a closing quote when it begins
// with a quote, else at its first blank; when that split also fails, at each
// blank from the right, so that a program whose path contains blanks
// ("/opt/My Tools/run" followed by a document) still starts.
int StartCommand(Shell& shell, std::string_view command, const std::string& folder);

struct RunProgramSeams {
  Shell& shell;
  Dialogs& dialogs;
  EventLog& log;
  TaskScripts& scripts;
};

// Logs "Run Program", starts `command` in `folder` (nothing is started for
// "N/A", in any case) and, when it started and `task_id` is not 0, queues the
// task's script. A failed start logs "Could Not Start" ("Error Code <n>:
// <command>"), shows "Could not start <command>." captioned "Error Code <n>"
// and queues nothing. Returns true when the command started
// or was "N/A". The program's own current folder is never changed.
bool RunProgram(const RunProgramSeams& seams, std::string_view command, std::string_view folder,
                std::int32_t task_id);

}  // namespace vtsk
