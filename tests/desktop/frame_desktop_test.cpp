// The real vantaskel binary on the private desktop: minimised into trayer,
// a click on its icon, its right-click menu, a second start, trayer gone,
// SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/test_files.h"

// Xlib last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
constexpr Window kNoWindow = 0;

extern char** environ;

namespace vtsk::testing {
namespace {

// Windows come and go while the tree is walked: a vanished window is no
// error here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// Exit status of a child within `seconds`; -1 when it is still running.
int WaitExit(pid_t pid, double seconds) {
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// The X side of the test: windows of a process, clicks, state.
class Screen {
 public:
  Screen() : d_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreXErrors); }
  ~Screen() {
    if (d_) XCloseDisplay(d_);
  }
  Display* d() const { return d_; }

  long PidOf(Window w) const { return Cardinal(w, "_NET_WM_PID"); }

  // Every window below `from`, depth first.
  void Walk(Window from, const std::function<void(Window)>& visit) const {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d_, from, &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n; ++i) {
      visit(children[i]);
      Walk(children[i], visit);
    }
    if (children) XFree(children);
  }

  bool Viewable(Window w) const {
    XWindowAttributes a;
    return XGetWindowAttributes(d_, w, &a) && a.map_state == IsViewable;
  }

  // The process's icon docked in the tray: a small viewable window of that
  // process (trayer reparents it into its panel, so it is no top-level).
  Window TrayIconOf(long pid) const {
    Window found = kNoWindow;
    Walk(DefaultRootWindow(d_), [&](Window w) {
      XWindowAttributes a;
      if (found == kNoWindow && PidOf(w) == pid && XGetWindowAttributes(d_, w, &a) &&
          a.map_state == IsViewable && a.width > 1 && a.width <= 64 && a.height <= 64) {
        found = w;
      }
    });
    return found;
  }

  // The process's viewable top-level (managed) window whose title starts
  // with `prefix`.
  Window FrameOf(long pid, const std::string& prefix) const {
    Window found = kNoWindow;
    for (Window w : ClientList()) {
      if (PidOf(w) == pid && Title(w).rfind(prefix, 0) == 0 && Viewable(w)) found = w;
    }
    return found;
  }

  // A viewable override-redirect window of the process larger than an
  // icon (a popup menu).
  bool HasPopup(long pid) const {
    bool found = false;
    Walk(DefaultRootWindow(d_), [&](Window w) {
      XWindowAttributes a;
      if (!found && XGetWindowAttributes(d_, w, &a) && a.override_redirect &&
          a.map_state == IsViewable && a.width > 64 && PidOf(w) == pid) {
        found = true;
      }
    });
    return found;
  }

  Window Active() const {
    return static_cast<Window>(Cardinal(DefaultRootWindow(d_), "_NET_ACTIVE_WINDOW"));
  }

  void Click(Window w, unsigned button) {
    XWindowAttributes a;
    XGetWindowAttributes(d_, w, &a);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d_, w, DefaultRootWindow(d_), a.width / 2, a.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
    XSync(d_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(d_, button, True, CurrentTime);
    XTestFakeButtonEvent(d_, button, False, CurrentTime);
    XSync(d_, False);
  }
  void ClickAt(int x, int y, unsigned button) {
    XTestFakeMotionEvent(d_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(d_, button, True, CurrentTime);
    XTestFakeButtonEvent(d_, button, False, CurrentTime);
    XSync(d_, False);
  }
  void Key(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(d_, sym);
    XTestFakeKeyEvent(d_, code, True, CurrentTime);
    XTestFakeKeyEvent(d_, code, False, CurrentTime);
    XSync(d_, False);
  }
  void Iconify(Window w) {
    XIconifyWindow(d_, w, DefaultScreen(d_));
    XSync(d_, False);
  }

 private:
  long Cardinal(Window w, const char* name) const {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long value = 0;
    if (XGetWindowProperty(d_, w, XInternAtom(d_, name, False), 0, 1, False, AnyPropertyType,
                           &type, &format, &n, &after, &data) == Success &&
        data && n == 1 && format == 32) {
      value = *reinterpret_cast<long*>(data);
    }
    if (data) XFree(data);
    return value;
  }
  std::vector<Window> ClientList() const {
    std::vector<Window> list;
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d_, DefaultRootWindow(d_), XInternAtom(d_, "_NET_CLIENT_LIST", False),
                           0, 4096, False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
        data) {
      for (unsigned long i = 0; i < n; ++i) list.push_back(reinterpret_cast<Window*>(data)[i]);
    }
    if (data) XFree(data);
    return list;
  }
  std::string Title(Window w) const {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d_, w, XInternAtom(d_, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d_, "UTF8_STRING", False), &type, &format, &n, &after,
                           &data) == Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), n);
    }
    if (data) XFree(data);
    return title;
  }

  Display* d_;
};

// trayer as started for this session (the session's marker in its
// environment), so that no other desktop's tray is touched.
pid_t SessionTrayer() {
  const char* marker = std::getenv("VTSK_DESKTOP_SESSION");
  if (marker == nullptr) return 0;
  const std::string wanted = std::string("VTSK_DESKTOP_SESSION=") + marker;
  DIR* proc = opendir("/proc");
  pid_t found = 0;
  while (dirent* e = proc ? readdir(proc) : nullptr) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::string comm = ReadAll("/proc/" + std::string(e->d_name) + "/comm");
    if (comm != "trayer\n") continue;
    const std::string env = ReadAll("/proc/" + std::string(e->d_name) + "/environ");
    std::stringstream entries(env);
    for (std::string entry; std::getline(entries, entry, '\0');) {
      if (entry == wanted) found = pid;
    }
  }
  if (proc) closedir(proc);
  return found;
}

TEST(DesktopFrameTest, TrayClickMenuSecondStartTrayGoneAndSigterm) {
  Screen x;
  ASSERT_NE(x.d(), nullptr);
  TempFolder tmp;
  setenv("VANTASKEL_HOME", (tmp / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
  for (const char* key : {"StartUpMinimized", "LogEvents"}) {
    const pid_t config = Spawn({VTSK_CLI_PATH, "config", key, "1"});
    ASSERT_EQ(WaitExit(config, 30), 0) << key;
  }

  const pid_t pid = Spawn({VANTASKEL_PATH});
  ASSERT_GT(pid, 0);
  // Started minimised: into the tray, no frame on the screen.
  Window icon = kNoWindow;
  ASSERT_TRUE(WaitUntil([&] { return (icon = x.TrayIconOf(pid)) != kNoWindow; }, 20))
      << "no icon docked in trayer";
  EXPECT_EQ(x.FrameOf(pid, "Vantaskel"), kNoWindow);

  // A left click restores the frame and makes it active.
  x.Click(icon, 1);
  Window frame = kNoWindow;
  ASSERT_TRUE(WaitUntil([&] { return (frame = x.FrameOf(pid, "Vantaskel")) != kNoWindow; }, 10));
  EXPECT_TRUE(WaitUntil([&] { return x.Active() == frame; }, 5));
  EXPECT_TRUE(WaitUntil([&] { return x.TrayIconOf(pid) == kNoWindow; }, 5)) << "icon stays in the tray";

  // Minimising sends it back to the tray; a right click opens the menu.
  x.Iconify(frame);
  ASSERT_TRUE(WaitUntil([&] { return (icon = x.TrayIconOf(pid)) != kNoWindow; }, 10));
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") == kNoWindow; }, 5));
  x.Click(icon, 3);
  EXPECT_TRUE(WaitUntil([&] { return x.HasPopup(pid); }, 5)) << "no popup menu";
  // A click beside the menu closes it.
  x.ClickAt(40, 700, 1);
  EXPECT_TRUE(WaitUntil([&] { return !x.HasPopup(pid); }, 5));

  // A second start on the same folder raises the running frame and ends.
  const pid_t second = Spawn({VANTASKEL_PATH});
  EXPECT_EQ(WaitExit(second, 20), 0);
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") != kNoWindow; }, 10))
      << "the running frame was not raised";

  // Back to the tray; then the tray host goes away: the frame comes back.
  frame = x.FrameOf(pid, "Vantaskel");
  x.Iconify(frame);
  ASSERT_TRUE(WaitUntil([&] { return x.TrayIconOf(pid) != kNoWindow; }, 10));
  const pid_t trayer = SessionTrayer();
  ASSERT_GT(trayer, 0);
  kill(trayer, SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") != kNoWindow; }, 10))
      << "the frame stayed hidden without a tray";

  // For people to look at, outside the repository.
  const pid_t shot = Spawn({SCREEN_SHOT_PATH, "/tmp/vantaskel-frame.png"});
  WaitExit(shot, 10);

  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExit(pid, 15), 0);
  const std::string log = ReadAll(tmp / "data/VTSKEvnt.LOG");
  EXPECT_NE(log.find("Started"), std::string::npos) << log;
  EXPECT_NE(log.find("Exit Vantaskel"), std::string::npos) << log;
  unsetenv("VANTASKEL_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

// The moment `seconds` from now as vtsk add takes it: {"YYYY-MM-DD", "HH:MM:SS"}.
std::pair<std::string, std::string> LocalMomentIn(int seconds) {
  const std::time_t t = std::time(nullptr) + seconds;
  std::tm local{};
  localtime_r(&t, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  return {date, time};
}

TEST(DesktopFrameTest, ATaskDueWhileInTheTrayOpensItsReminderAndANotification) {
  Screen x;
  ASSERT_NE(x.d(), nullptr);
  TempFolder tmp;
  setenv("VANTASKEL_HOME", (tmp / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
  // A notification server on the session's private bus, recording each call.
  const std::string calls = tmp / "notifications.txt";
  const pid_t server = Spawn({DBUS_TEST_SERVICE_PATH, calls, "org.freedesktop.Notifications",
                              "/org/freedesktop/Notifications"});
  ASSERT_GT(server, 0);
  struct Stop {
    pid_t pid;
    ~Stop() {
      kill(pid, SIGTERM);
      WaitExit(pid, 5);
    }
  } stop_server{server};
  const pid_t config = Spawn({VTSK_CLI_PATH, "config", "StartUpMinimized", "1"});
  ASSERT_EQ(WaitExit(config, 30), 0);
  const auto [date, time] = LocalMomentIn(8);
  const pid_t add = Spawn({VTSK_CLI_PATH, "add", "--description", "Tea is ready", "--type",
                           "message", "--message", "Take the tea out", "--rule", "once",
                           "--date", date, "--time", time, "--quiet"});
  ASSERT_EQ(WaitExit(add, 30), 0);

  const pid_t pid = Spawn({VANTASKEL_PATH});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return x.TrayIconOf(pid) != kNoWindow; }, 20))
      << "no icon docked in trayer";
  EXPECT_EQ(x.FrameOf(pid, "Vantaskel"), kNoWindow);
  // The reminder comes up on its own; the frame, which the ordinary
  // reminder belongs to, comes out of the tray with it.
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Tea is ready") != kNoWindow; }, 30))
      << "no reminder window";
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") != kNoWindow; }, 5));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string text = ReadAll(calls);
        return text.find("org.freedesktop.Notifications.Notify") != std::string::npos &&
               text.find("Tea is ready") != std::string::npos;
      },
      10))
      << ReadAll(calls);

  const pid_t shot = Spawn({SCREEN_SHOT_PATH, "/tmp/vantaskel-reminder.png"});
  WaitExit(shot, 10);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExit(pid, 15), 0);
  unsetenv("VANTASKEL_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vtsk::testing
