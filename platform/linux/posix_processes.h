#pragma once

#include "platform/linux/child_processes.h"
#include "platform/linux/window_show.h"

namespace vtsk {

// Started programs on an X11 desktop: their show mode is applied to their
// first window (see WindowShowWatcher).
class PosixProcesses final : public ChildProcesses {
 public:
  explicit PosixProcesses(LogSink log = StderrLogSink())
      : ChildProcesses(std::move(log), [this](pid_t pid, ShowMode mode, std::string* why_not) {
          return watcher_.Watch(pid, mode, why_not);
        }) {}

 private:
  WindowShowWatcher watcher_;
};

}  // namespace vtsk
