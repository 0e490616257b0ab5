#pragma once

#include <string>

#include "platform/linux/desktop_layer.h"
#include "platform/linux/log_sink.h"
#include "platform/sound.h"

namespace vtsk::cli {

// Loads the desktop layer (vtsk-desktop.so) found beside this program (the
// build tree), else in its installed folder relative to it. Null, with
// *why_not, when it is missing or a library it needs is not installed (a
// server without X11 or sound): the scheduler then runs without windows,
// keys and sound. The module stays loaded for the rest of the process.
DesktopLayer* LoadDesktopLayer(const LogSink& log, bool use_display, std::string* why_not);

// No sound: says so once, on the first alarm.
class NoSound final : public Sound {
 public:
  NoSound(std::string why, LogSink report) : why_(std::move(why)), report_(std::move(report)) {}
  void PlayFile(const std::string&) override { Report(); }
  void Beep() override { Report(); }

 private:
  void Report();
  std::string why_;
  LogSink report_;
  bool reported_ = false;
};

}  // namespace vtsk::cli
