// vtsk-desktop.so: the desktop layer, loaded at run time.
#include "platform/linux/desktop_layer.h"

#include "platform/linux/canberra_sound.h"
#include "platform/linux/window_show.h"
#include "platform/linux/x11_windows.h"
#include "platform/linux/xtest_keyboard.h"

namespace vtsk {
namespace {

class X11DesktopLayer final : public DesktopLayer {
 public:
  X11DesktopLayer(const LogSink& log, bool use_display) : sound_(log) {
    if (!use_display) {
      why_not_ = "no DISPLAY";
      return;
    }
    auto windows = std::make_unique<X11Windows>(log);
    if (windows->Available(&why_not_)) {
      windows_ = std::move(windows);
      keyboard_ = std::make_unique<XTestKeyboard>(log);
      watcher_ = std::make_unique<WindowShowWatcher>();
    }
  }
  Windows* windows() override { return windows_.get(); }
  Keyboard* keyboard() override { return keyboard_.get(); }
  std::string WhyNoWindows() const override { return why_not_; }
  Sound& sound() override { return sound_; }
  bool ApplyShowMode(pid_t pid, ShowMode mode, std::string* why_not) override {
    if (!watcher_) {
      if (why_not != nullptr) *why_not = why_not_;
      return false;
    }
    return watcher_->Watch(pid, mode, why_not);
  }

 private:
  CanberraSound sound_;
  std::unique_ptr<X11Windows> windows_;
  std::unique_ptr<XTestKeyboard> keyboard_;
  std::unique_ptr<WindowShowWatcher> watcher_;
  std::string why_not_;
};

}  // namespace
}  // namespace vtsk

extern "C" __attribute__((visibility("default"))) vtsk::DesktopLayer* vtsk_open_desktop_layer(
    const vtsk::LogSink* log, bool use_display) {
  return new vtsk::X11DesktopLayer(log ? *log : vtsk::StderrLogSink(), use_display);
}
