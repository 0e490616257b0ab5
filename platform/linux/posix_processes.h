#pragma once

#include <sys/types.h>

#include <map>
#include <vector>

#include "platform/linux/log_sink.h"
#include "platform/linux/window_show.h"
#include "platform/processes.h"

namespace vtsk {

// Programs started with fork/exec (never through a shell). The handle is
// the child's PID: the child stays unreaped until Poll() sees it end, so the
// PID cannot be reused while we hold it, and SIGTERM never reaches a
// stranger.
class PosixProcesses final : public Processes {
 public:
  explicit PosixProcesses(LogSink log = StderrLogSink());
  ~PosixProcesses() override;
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
  std::map<pid_t, Child> children_;
  WindowShowWatcher watcher_;
};

}  // namespace vtsk
