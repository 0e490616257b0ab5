// Readiness checks for desktop-session (no X tools needed):
//   desktop_probe wm          a window manager announced itself and its stacking list
//   desktop_probe owner SEL   the selection SEL has an owner
// Exit status 0 when true.
#include <X11/Xlib.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  bool ok = false;
  Window root = DefaultRootWindow(d);
  if (std::strcmp(argv[1], "wm") == 0) {
    auto has = [&](const char* name) {
      Atom type;
      int format;
      unsigned long n = 0, after;
      unsigned char* data = nullptr;
      XGetWindowProperty(d, root, XInternAtom(d, name, False), 0, 1, False, AnyPropertyType, &type,
                         &format, &n, &after, &data);
      if (data) XFree(data);
      return type != None;
    };
    ok = has("_NET_SUPPORTING_WM_CHECK") && has("_NET_CLIENT_LIST_STACKING");
  } else if (std::strcmp(argv[1], "owner") == 0 && argc > 2) {
    ok = XGetSelectionOwner(d, XInternAtom(d, argv[2], False)) != None;
  }
  XCloseDisplay(d);
  return ok ? 0 : 1;
}
