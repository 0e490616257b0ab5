#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"

namespace vtsk {

using WindowHandle = std::uint32_t;  // an X window id; 0 = none

struct WindowEntry {
  std::string title;   // UTF-8, as the window reports it (not yet cut)
  WindowHandle handle = 0;
};

// Other applications' top-level windows.
class Windows {
 public:
  virtual ~Windows() = default;
  // Front-to-back list (frontmost first) of top-level windows that have a
  // non-empty title; hidden and minimised ones included, dock and desktop
  // windows left out. Titles are whole (the script engine cuts them to 253
  // characters) and UTF-8. Handles are never 0 and must stay valid for
  // Focus/RequestClose until the window closes. Called on every window
  // search of a running script (about twice a second while a "Wait" holds),
  // so it must not block. Empty when no window system is reachable.
  virtual std::vector<WindowEntry> List() = 0;
  // Brings the window to the front, activates it and restores it when
  // minimised or maximised (a maximised window returns to its normal
  // size), so the keystrokes that follow reach it. Results are not reported;
  // an unknown or closed window is ignored.
  virtual void Focus(WindowHandle window) = 0;
  // The active window (the one that has the keyboard focus), which may be
  // this program's own frame; 0 when none.
  virtual WindowHandle Foreground() = 0;
  // Restores the window and asks its owner to close it (WM_DELETE_WINDOW).
  // A window that does not support that request is left alone (kOther).
  virtual Status RequestClose(WindowHandle window) = 0;
  // Whether the automation seams can reach a window system at all (false on
  // a Wayland session without X11). The text says why when not.
  virtual bool Available(std::string* why_not) = 0;
};

}  // namespace vtsk
