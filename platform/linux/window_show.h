#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/x11_session.h"
#include "platform/processes.h"

namespace vtsk {

// Applies a show mode to the first new top-level window of a started
// process. X11 offers no way to ask for the initial state before a client
// maps its window, so this is best effort: a watcher (own connection, own
// thread) waits up to 5 s for a window owned by the process or one of its
// descendants (X-Resource, else _NET_WM_PID), then minimises it
// (XIconifyWindow), maximises it (_NET_WM_STATE), or, for the "without focus"
// modes, gives the focus back to the window that had it at the start.
// A window that belongs to a server process of another session (a program
// that hands its window to an already running instance) is never found.
class WindowShowWatcher {
 public:
  WindowShowWatcher() = default;
  ~WindowShowWatcher();  // stops and joins every watcher
  WindowShowWatcher(const WindowShowWatcher&) = delete;
  WindowShowWatcher& operator=(const WindowShowWatcher&) = delete;

  // Call right after the process has started. kNormal and kShow need no
  // watcher. False (with `why_not` saying why) when the mode cannot be
  // applied at all: no X display, as on a Wayland session without X11.
  bool Watch(pid_t pid, ShowMode mode, std::string* why_not = nullptr);

 private:
  X11Session session_;  // used on the caller's thread only
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  struct Watcher {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Watcher> watchers_;
};

}  // namespace vtsk
