#pragma once
// The real vantaskel binary seen from outside: child processes, its X
// windows by process and title, XTest clicks and keys.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Xlib last: its macros (None, Status, Bool) clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
constexpr Window kNoWindow = 0;

extern char** environ;

namespace vtsk::testing {

// Windows come and go while the tree is walked: a vanished window is no
// error here.
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

// Exit status of a child within `seconds`; -1 when it is still running.
inline int WaitExit(pid_t pid, double seconds) {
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
  // `sym` with a modifier held (XK_Alt_L, XK_Shift_L, XK_Control_L).
  void Chord(KeySym modifier, KeySym sym) {
    const KeyCode mod = XKeysymToKeycode(d_, modifier);
    XTestFakeKeyEvent(d_, mod, True, CurrentTime);
    Key(sym);
    XTestFakeKeyEvent(d_, mod, False, CurrentTime);
    XSync(d_, False);
  }
  // Printable ASCII as typed on the keyboard: Shift where the key's
  // unshifted symbol is another one.
  void Type(const std::string& text) {
    for (const char c : text) {
      const KeySym sym = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
      const KeyCode code = XKeysymToKeycode(d_, sym);
      if (XkbKeycodeToKeysym(d_, code, 0, 0) == sym) {
        Key(sym);
      } else {
        Chord(XK_Shift_L, sym);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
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

}  // namespace vtsk::testing
