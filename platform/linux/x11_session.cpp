#include "platform/linux/x11_ewmh.h"
#include "platform/linux/x11_session.h"


#include <clocale>
#include <cstdlib>
#include <mutex>

namespace vtsk {
namespace {

// A window that vanished between listing and asking is normal here: the
// default handler would exit the program.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    XSetErrorHandler(IgnoreXErrors);
    // Xutf8TextPropertyToTextList converts by the locale; keep a program
    // that set one, otherwise take the environment's.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    if (current == nullptr || std::string(current) == "C") std::setlocale(LC_CTYPE, "");
  });
}

}  // namespace

X11Session::~X11Session() {
  if (display_) XCloseDisplay(display_);
}

Display* X11Session::Get(std::string* why_not) {
  if (display_) return display_;
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    if (why_not) {
      const char* wayland = std::getenv("WAYLAND_DISPLAY");
      *why_not = wayland && *wayland
                     ? "Wayland session without X11 access (DISPLAY is not set): windows and "
                       "keystrokes of other programs cannot be reached"
                     : "no X display (DISPLAY is not set)";
    }
    return nullptr;
  }
  InitOnce();
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr && why_not) *why_not = std::string("cannot open X display ") + name;
  return display_;
}

namespace x11 {

Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

std::vector<unsigned long> ListProperty(Display* d, Window w, const char* name) {
  std::vector<unsigned long> out;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, Intern(d, name), 0, 1L << 20, False, AnyPropertyType, &type,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);  // Xlib hands 32-bit items as longs
    out.assign(values, values + count);
  }
  if (data) XFree(data);
  return out;
}

bool HasWindowManager(Display* d) {
  auto check = ListProperty(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
  return !check.empty() && check[0] != 0;
}

std::vector<Window> ClientsBottomToTop(Display* d) {
  Window root = DefaultRootWindow(d);
  if (HasWindowManager(d)) {
    auto list = ListProperty(d, root, "_NET_CLIENT_LIST_STACKING");
    if (list.empty()) list = ListProperty(d, root, "_NET_CLIENT_LIST");
    return {list.begin(), list.end()};
  }
  Window root_ret, parent;
  Window* children = nullptr;
  unsigned int n = 0;
  std::vector<Window> out;
  if (XQueryTree(d, root, &root_ret, &parent, &children, &n)) out.assign(children, children + n);
  if (children) XFree(children);
  return out;
}

std::string Title(Display* d, Window w) {
  std::string title;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, Intern(d, "_NET_WM_NAME"), 0, 4096, False,
                         Intern(d, "UTF8_STRING"), &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 8 && count > 0) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  if (!title.empty()) return title;
  XTextProperty prop;
  if (XGetWMName(d, w, &prop) && prop.value) {
    if (prop.encoding == XA_STRING && prop.format == 8) {
      // STRING is Latin-1 by definition: convert here, whatever the locale.
      for (unsigned long i = 0; i < prop.nitems; ++i) {
        unsigned char c = prop.value[i];
        if (c < 0x80) {
          title += static_cast<char>(c);
        } else {
          title += static_cast<char>(0xC0 | (c >> 6));
          title += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
    } else {
      char** list = nullptr;
      int n = 0;
      if (Xutf8TextPropertyToTextList(d, &prop, &list, &n) >= Success && n > 0 && list) {
        title = list[0];
      }
      if (list) XFreeStringList(list);
    }
    XFree(prop.value);
  }
  return title;
}

bool HasType(Display* d, Window w, const char* type_atom) {
  Atom wanted = Intern(d, type_atom);
  for (unsigned long t : ListProperty(d, w, "_NET_WM_WINDOW_TYPE")) {
    if (t == wanted) return true;
  }
  return false;
}

long WindowPid(Display* d, Window w) {
  int event_base, error_base;
  if (XResQueryExtension(d, &event_base, &error_base)) {
    XResClientIdSpec spec{w, XRES_CLIENT_ID_PID_MASK};
    long n = 0;
    XResClientIdValue* values = nullptr;
    long pid = 0;
    if (XResQueryClientIds(d, 1, &spec, &n, &values) == Success) {
      for (long i = 0; i < n && pid <= 0; ++i) pid = XResGetClientPid(&values[i]);
      XResClientIdsDestroy(n, values);
    }
    if (pid > 0) return pid;
  }
  auto pid = ListProperty(d, w, "_NET_WM_PID");
  return pid.empty() ? 0 : static_cast<long>(pid[0]);
}

Window ActiveWindow(Display* d) {
  if (HasWindowManager(d)) {
    auto active = ListProperty(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active[0];
  }
  Window focus = 0;
  int revert;
  XGetInputFocus(d, &focus, &revert);
  if (focus == None || focus == PointerRoot) return 0;
  // Walk up to the top-level window (a child of the root).
  Window root = DefaultRootWindow(d);
  for (;;) {
    Window root_ret, parent;
    Window* children = nullptr;
    unsigned int n;
    if (!XQueryTree(d, focus, &root_ret, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return focus == root ? 0 : focus;
    focus = parent;
  }
}

void SendRootMessage(Display* d, Window w, const char* type, long l0, long l1, long l2,
                     long l3) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = Intern(d, type);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
}

void Activate(Display* d, Window w) {
  if (!HasWindowManager(d)) {
    XMapRaised(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XFlush(d);
    return;
  }
  auto desktop = ListProperty(d, w, "_NET_WM_DESKTOP");
  auto current = ListProperty(d, DefaultRootWindow(d), "_NET_CURRENT_DESKTOP");
  if (!desktop.empty() && !current.empty() && desktop[0] != 0xFFFFFFFFul &&
      desktop[0] != current[0]) {
    SendRootMessage(d, DefaultRootWindow(d), "_NET_CURRENT_DESKTOP",
                    static_cast<long>(desktop[0]), CurrentTime);
  }
  XMapRaised(d, w);  // un-minimises
  SendRootMessage(d, w, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  XFlush(d);
}

bool WindowExists(Display* d, Window w) {
  XWindowAttributes attrs;
  return XGetWindowAttributes(d, w, &attrs) != 0;
}

}  // namespace x11
}  // namespace vtsk
