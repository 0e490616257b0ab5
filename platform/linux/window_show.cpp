#include "platform/linux/x11_ewmh.h"
#include "platform/linux/window_show.h"


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/linux/x11_session.h"

namespace vtsk {
namespace {

pid_t ParentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  // The command name may hold blanks and ')': the fields start after the last ')'.
  std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  char state;
  int ppid = 0;
  if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) return 0;
  return ppid;
}

bool IsSelfOrDescendant(pid_t pid, pid_t ancestor) {
  for (int depth = 0; pid > 1 && depth < 64; ++depth) {
    if (pid == ancestor) return true;
    pid = ParentOf(pid);
  }
  return false;
}

void Apply(Display* d, Window w, ShowMode mode, Window previous_active) {
  switch (mode) {
    case ShowMode::kMinimised:
    case ShowMode::kMinimisedNoActivate:
      XIconifyWindow(d, w, DefaultScreen(d));
      break;
    case ShowMode::kMaximised:
      x11::SendRootMessage(d, w, "_NET_WM_STATE", 1,
                           static_cast<long>(x11::Intern(d, "_NET_WM_STATE_MAXIMIZED_VERT")),
                           static_cast<long>(x11::Intern(d, "_NET_WM_STATE_MAXIMIZED_HORZ")), 2);
      break;
    default:
      break;
  }
  if ((mode == ShowMode::kNoActivate || mode == ShowMode::kMinimisedNoActivate) &&
      previous_active != 0 && x11::WindowExists(d, previous_active)) {
    x11::Activate(d, previous_active);
  }
  XSync(d, False);
}

void WatchForWindow(pid_t pid, ShowMode mode, Window previous_active,
                    std::shared_ptr<std::atomic<bool>> stop) {
  X11Session session;  // a connection of its own: Xlib connections are per thread here
  Display* d = session.Get();
  if (d == nullptr) return;
  // The process has just started, so any window it owns is new: windows are
  // recognised by owner, not by comparing with an earlier list (which would
  // race with a window that maps before the list is taken).
  std::set<Window> foreign;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!*stop && std::chrono::steady_clock::now() < deadline) {
    for (Window w : x11::ClientsBottomToTop(d)) {
      if (foreign.count(w)) continue;
      XWindowAttributes attrs;
      // Without a window manager the root's children include unmapped helper
      // windows; only a mapped one is the program's first window.
      if (!x11::HasWindowManager(d) &&
          (!XGetWindowAttributes(d, w, &attrs) || attrs.map_state != IsViewable)) {
        continue;
      }
      long owner = x11::WindowPid(d, w);
      if (owner > 0 && IsSelfOrDescendant(static_cast<pid_t>(owner), pid)) {
        Apply(d, w, mode, previous_active);
        return;
      }
      if (owner > 0) foreign.insert(w);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
}

}  // namespace

WindowShowWatcher::~WindowShowWatcher() {
  *stop_ = true;
  for (Watcher& w : watchers_) w.thread.join();
}

bool WindowShowWatcher::Watch(pid_t pid, ShowMode mode, std::string* why_not) {
  if (mode == ShowMode::kNormal || mode == ShowMode::kShow) return true;
  // The focus as it was before the program's window could take it.
  Display* d = session_.Get(why_not);
  if (d == nullptr) return false;
  Window previous = x11::ActiveWindow(d);
  // Each watcher ends within 5 s; finished ones are joined here, the rest
  // by the destructor.
  std::erase_if(watchers_, [](Watcher& w) {
    if (!*w.done) return false;
    w.thread.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([=, stop = stop_] {
    WatchForWindow(pid, mode, previous, stop);
    *done = true;
  });
  watchers_.push_back({std::move(thread), done});
  return true;
}

}  // namespace vtsk
