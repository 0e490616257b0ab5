#include "platform/linux/x11_ewmh.h"
#include "platform/linux/x11_windows.h"


#include <algorithm>

namespace vtsk {

X11Windows::X11Windows(LogSink log) : log_(std::move(log)) {}

Display* X11Windows::Connect(const char* step) {
  std::string why;
  Display* d = session_.Get(&why);
  if (d == nullptr && log_) log_(std::string(step) + " refused: " + why);
  return d;
}

std::vector<WindowEntry> X11Windows::List() {
  std::vector<WindowEntry> out;
  Display* d = Connect("window list");
  if (d == nullptr) return out;
  std::vector<Window> windows = x11::ClientsBottomToTop(d);
  std::reverse(windows.begin(), windows.end());
  const Atom dock = x11::Intern(d, "_NET_WM_WINDOW_TYPE_DOCK");
  const Atom desktop = x11::Intern(d, "_NET_WM_WINDOW_TYPE_DESKTOP");
  for (Window w : windows) {
    // One read of the type list per window: each read is a round trip.
    bool skip = false;
    for (unsigned long t : x11::ListProperty(d, w, "_NET_WM_WINDOW_TYPE")) {
      skip = skip || t == dock || t == desktop;
    }
    if (skip) continue;
    std::string title = x11::Title(d, w);
    if (!title.empty()) out.push_back({std::move(title), static_cast<WindowHandle>(w)});
  }
  return out;
}

void X11Windows::Focus(WindowHandle window) {
  Display* d = Connect("window focus");
  if (d == nullptr || window == 0 || !x11::WindowExists(d, window)) return;
  if (x11::HasWindowManager(d)) {
    // Restore from maximised as well: the focus sequence leaves the window
    // in its normal size (action 0 = remove).
    x11::SendRootMessage(d, window, "_NET_WM_STATE", 0,
                         static_cast<long>(x11::Intern(d, "_NET_WM_STATE_MAXIMIZED_VERT")),
                         static_cast<long>(x11::Intern(d, "_NET_WM_STATE_MAXIMIZED_HORZ")), 2);
  }
  x11::Activate(d, window);
  XSync(d, False);
}

WindowHandle X11Windows::Foreground() {
  Display* d = Connect("foreground window");
  if (d == nullptr) return 0;
  return static_cast<WindowHandle>(x11::ActiveWindow(d));
}

Status X11Windows::RequestClose(WindowHandle window) {
  Display* d = Connect("close request");
  if (d == nullptr) return Status::Error(ErrorCode::kOther, "no X display");
  if (window == 0 || !x11::WindowExists(d, window)) {
    return Status::Error(ErrorCode::kNotFound, "no such window");
  }
  Atom delete_atom = x11::Intern(d, "WM_DELETE_WINDOW");
  Atom* protocols = nullptr;
  int n = 0;
  bool supported = false;
  if (XGetWMProtocols(d, window, &protocols, &n)) {
    supported = std::find(protocols, protocols + n, delete_atom) != protocols + n;
    XFree(protocols);
  }
  // Never _NET_CLOSE_WINDOW or XKillClient: a window manager may kill a
  // client that does not take part, and the close must stay a request.
  if (!supported) {
    return Status::Error(ErrorCode::kOther, "the window does not accept close requests");
  }
  XMapWindow(d, window);  // restore a minimised window so a "save?" question is seen
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = x11::Intern(d, "WM_PROTOCOLS");
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(delete_atom);
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
  return {};
}

bool X11Windows::Available(std::string* why_not) {
  std::string why;
  bool ok = session_.Get(&why) != nullptr;
  if (!ok && why_not) *why_not = why;
  return ok;
}

}  // namespace vtsk
