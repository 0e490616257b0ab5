#pragma once

#include <string>
#include <vector>

// Xlib's Display, without Xlib's macros in every includer.
struct _XDisplay;

namespace vtsk {

// One Xlib connection, opened on first use and kept. Each seam object owns
// its own, so threads never share one. Not copyable.
class X11Session {
 public:
  X11Session() = default;
  ~X11Session();
  X11Session(const X11Session&) = delete;
  X11Session& operator=(const X11Session&) = delete;

  // The connection, or nullptr with `why_not` saying why: no DISPLAY (and a
  // Wayland session without X11 says so by name), or the server refused.
  _XDisplay* Get(std::string* why_not = nullptr);

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace vtsk
