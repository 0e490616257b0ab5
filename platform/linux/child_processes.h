#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/log_sink.h"
#include "platform/processes.h"

namespace vtsk {

// Programs started with fork/exec (never through a shell), without any
// window system: a show mode other than normal goes to `show_mode` (set by
// the desktop layer), or one log line says it cannot be applied. The handle is
// the child's PID: the child stays unreaped until Poll() sees it end, so the
// PID cannot be reused while we hold it, and SIGTERM never reaches a
// stranger.
class ChildProcesses : public Processes {
 public:
  // Applies a show mode to a started process's first window; false, with
  // `why_not`, when it cannot.
  using ShowModeHook = std::function<bool(pid_t pid, ShowMode mode, std::string* why_not)>;

  explicit ChildProcesses(LogSink log = StderrLogSink(), ShowModeHook show_mode = {});
  ~ChildProcesses() override;
  ChildProcesses(const ChildProcesses&) = delete;
  ChildProcesses& operator=(const ChildProcesses&) = delete;
  Status Start(const StartRequest& request, ProcessHandle* handle) override;
  ProcessStatus Poll(ProcessHandle handle) override;
  void Release(ProcessHandle handle) override;
  Status Terminate(ProcessHandle handle) override;
  Status StartDetached(const std::string& command_line, ShowMode show) override;

  static int NiceFor(ProcessPriority priority);

  // Where started programs write their standard output and error (their
  // standard input is then /dev/null); -1, the default, leaves them ours.
  // The descriptor must stay open while programs may start.
  void set_program_output(int fd) { output_fd_ = fd; }

 private:
  struct Child {
    bool exited = false;
    int exit_code = 0;
  };
  Status Launch(const std::string& command_line, const std::string& folder, int nice,
                bool detached, pid_t* pid);
  // The show mode goes to the first window, or one log line says why not.
  void ApplyShowMode(pid_t pid, ShowMode show);

  LogSink log_;
  int output_fd_ = -1;
  ShowModeHook show_mode_;
  std::map<pid_t, Child> children_;
};

}  // namespace vtsk
