#include "platform/linux/child_processes.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>

#include <thread>

#include "platform/linux/child_start.h"
#include "platform/linux/command_line.h"

namespace vtsk {

ChildProcesses::ChildProcesses(LogSink log, ShowModeHook show_mode)
    : log_(std::move(log)), show_mode_(std::move(show_mode)) {}

ChildProcesses::~ChildProcesses() {
  // Children that ended are reaped; running ones are left to run.
  for (auto& [pid, child] : children_) {
    if (!child.exited) {
      int status;
      waitpid(pid, &status, WNOHANG);
    }
  }
}

int ChildProcesses::NiceFor(ProcessPriority priority) {
  switch (priority) {
    case ProcessPriority::kLow: return 19;
    case ProcessPriority::kHigh: return -5;
    default: return 0;
  }
}

Status ChildProcesses::Launch(const std::string& command_line, const std::string& folder,
                              int nice, bool detached, pid_t* pid) {
  std::string error;
  auto words = SplitCommandLine(command_line, &error);
  if (!words) {
    return Status::Error(ErrorCode::kOther, "cannot start \"" + command_line + "\": " + error,
                         kErrorFileNotFound);
  }
  if (words->empty()) {
    return Status::Error(ErrorCode::kNotFound, "empty command line", kErrorFileNotFound);
  }
  int classic = 0;
  std::string executable = ResolveExecutable(words->front(), folder, &classic);
  if (executable.empty()) {
    return Status::Error(classic == kErrorFileNotFound ? ErrorCode::kNotFound : ErrorCode::kOther,
                         "cannot start " + words->front() +
                             (classic == kErrorAccessDenied ? ": access denied" : ": not found"),
                         classic);
  }
  ChildRequest request{executable, std::move(*words), folder, nice, detached};
  request.output_fd = output_fd_;
  ChildResult result;
  Status status = StartChild(request, &result);
  if (!status.ok()) return status;
  if (result.nice_refused && log_) {
    log_("nice level " + std::to_string(nice) + " not permitted for " + executable +
         "; it runs at normal priority");
  }
  *pid = result.pid;
  return {};
}

Status ChildProcesses::Start(const StartRequest& request, ProcessHandle* handle) {
  pid_t pid = 0;
  Status status = Launch(request.command_line, request.folder, NiceFor(request.priority),
                         false, &pid);
  if (!status.ok()) return status;
  children_[pid] = Child{};
  ApplyShowMode(pid, request.show);
  if (handle) *handle = pid;
  return {};
}

ProcessStatus ChildProcesses::Poll(ProcessHandle handle) {
  auto it = children_.find(static_cast<pid_t>(handle));
  if (it == children_.end()) return {};
  Child& child = it->second;
  if (!child.exited) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(it->first, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return {ProcessState::kRunning, 0};
    child.exited = true;
    if (r < 0) {
      child.exit_code = -1;  // reaped elsewhere: ended, status lost
    } else if (WIFEXITED(status)) {
      child.exit_code = WEXITSTATUS(status);
    } else {
      child.exit_code = 128 + WTERMSIG(status);
    }
  }
  return {ProcessState::kExited, child.exit_code};
}

void ChildProcesses::Release(ProcessHandle handle) {
  auto it = children_.find(static_cast<pid_t>(handle));
  if (it == children_.end()) return;
  if (!it->second.exited) {
    int status;
    if (waitpid(it->first, &status, WNOHANG) == 0) {
      // Still running: a thread of its own reaps it the moment it ends, so
      // it never stays a zombie while nobody calls us (the PID stays ours
      // until then, so it cannot be reused meanwhile).
      std::thread([pid = it->first] {
        int ended;
        while (waitpid(pid, &ended, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    }
  }
  children_.erase(it);
}

Status ChildProcesses::Terminate(ProcessHandle handle) {
  auto it = children_.find(static_cast<pid_t>(handle));
  if (it == children_.end()) return Status::Error(ErrorCode::kNotFound, "unknown process");
  if (it->second.exited) return {};
  if (kill(it->first, SIGTERM) != 0) {
    return Status::Error(ErrorCode::kOther, "cannot signal the process", errno);
  }
  return {};
}

Status ChildProcesses::StartDetached(const std::string& command_line, ShowMode show) {
  pid_t pid = 0;
  Status status = Launch(command_line, "", 0, true, &pid);
  if (status.ok()) ApplyShowMode(pid, show);
  return status;
}

void ChildProcesses::ApplyShowMode(pid_t pid, ShowMode show) {
  if (show == ShowMode::kNormal || show == ShowMode::kShow) return;
  std::string why = "no desktop";
  if (!(show_mode_ && show_mode_(pid, show, &why)) && log_) {
    log_("window mode " + std::to_string(static_cast<int>(show)) + " refused: " + why +
         "; the program runs in its normal window");
  }
}

}  // namespace vtsk
