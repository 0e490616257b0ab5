#pragma once

#include <string>
#include <vector>

#include "platform/linux/log_sink.h"
#include "platform/linux/x11_session.h"
#include "platform/windows.h"

namespace vtsk {

// Other applications' windows through Xlib and EWMH. Each refused step on a
// session without X11 writes one log line.
class X11Windows final : public Windows {
 public:
  explicit X11Windows(LogSink log = StderrLogSink());
  std::vector<WindowEntry> List() override;
  void Focus(WindowHandle window) override;
  WindowHandle Foreground() override;
  Status RequestClose(WindowHandle window) override;
  bool Available(std::string* why_not) override;

 private:
  _XDisplay* Connect(const char* step);

  X11Session session_;
  LogSink log_;
};

}  // namespace vtsk
