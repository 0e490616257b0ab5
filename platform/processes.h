#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace vtsk {

enum class ProcessPriority { kLow = 1, kNormal = 2, kHigh = 3 };

// Show commands for a started program's first window, with their classic
// numbers: 1 normal, 2 minimised, 3 maximised, 7 minimised without focus,
// 8 shown without taking the focus, 5 shown normally.
enum class ShowMode { kNormal = 1, kMinimised = 2, kMaximised = 3, kShow = 5,
                      kMinimisedNoActivate = 7, kNoActivate = 8 };

struct StartRequest {
  std::string command_line;   // program and arguments, split by shell quoting rules
  std::string folder;         // working folder of the child; empty: the caller's
  ProcessPriority priority = ProcessPriority::kNormal;
  ShowMode show = ShowMode::kNormal;
};

using ProcessHandle = std::int64_t;  // 0 = none

enum class ProcessState { kRunning, kExited, kUnknown };

struct ProcessStatus {
  ProcessState state = ProcessState::kUnknown;
  int exit_code = 0;          // meaningful when kExited
};

// Starting and watching other programs (never through a shell).
class Processes {
 public:
  virtual ~Processes() = default;
  // Starts the program. Fails with kNotFound when the executable does not
  // exist, kOther otherwise; Status::detail() then holds a classic error
  // number (2 file not found, 3 path not found (also a folder that does not
  // exist), 5 access denied, ...), which the script engine shows as
  // "Error Code <number>". A command line with no executable (a document)
  // fails; the caller does not go through the desktop's opener here.
  // Priority: Low nice 19, Normal 0, High -5 where permitted (otherwise
  // normal, and the implementation says so in its log line). The show mode
  // is applied to the process's first new window, best effort.
  virtual Status Start(const StartRequest& request, ProcessHandle* handle) = 0;
  // Non-blocking. kUnknown when the handle is not known (or already released).
  virtual ProcessStatus Poll(ProcessHandle handle) = 0;
  // Forgets the handle. A child that has ended is reaped now; one still
  // running keeps running and is reaped whenever it ends (no zombies, no
  // signal). The script engine releases every handle it was given.
  virtual void Release(ProcessHandle handle) = 0;
  // Asks the process to end (SIGTERM).
  virtual Status Terminate(ProcessHandle handle) = 0;
  // Starts a command line and returns without keeping a handle (WinExec).
  // The line is split by shell quoting rules (the engine quotes arguments
  // that hold blanks); a bare program name such as "KillProc" is looked up
  // beside this program first, then on PATH. The child is reaped.
  virtual Status StartDetached(const std::string& command_line, ShowMode show) = 0;
};

}  // namespace vtsk
