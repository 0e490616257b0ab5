#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "platform/linux/log_sink.h"
#include "platform/processes.h"
#include "platform/sound.h"
#include "platform/windows.h"

namespace vtsk {

// What a program needs of the desktop beyond processes: other applications'
// windows and keystrokes (X11, XTest), show modes of started programs, and
// sound (libcanberra). Built into vtsk-desktop.so, which the headless
// scheduler loads with dlopen, so that vtsk itself links none of those
// libraries and runs where they are not installed.
class DesktopLayer {
 public:
  virtual ~DesktopLayer() = default;
  // Null when no X display answers; then WhyNoWindows() says why.
  virtual Windows* windows() = 0;
  virtual Keyboard* keyboard() = 0;
  virtual std::string WhyNoWindows() const = 0;
  virtual Sound& sound() = 0;
  virtual bool ApplyShowMode(pid_t pid, ShowMode mode, std::string* why_not) = 0;
};

// The module's one entry point. `use_display`: connect to $DISPLAY for
// windows and keys (false: sound only).
using OpenDesktopLayerFunction = DesktopLayer* (*)(const LogSink* log, bool use_display);
inline constexpr char kOpenDesktopLayerSymbol[] = "vtsk_open_desktop_layer";

}  // namespace vtsk
