#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/ipc.h"
#include "platform/keyboard.h"
#include "platform/windows.h"

namespace vtsk {

// Says, on the running report, that a script step needs a desktop. The same
// step is reported at most once every ten seconds, so a window wait that asks
// twice a second does not flood the terminal.
class DesktopRefusals {
 public:
  using Sink = std::function<void(const std::string& line)>;
  DesktopRefusals(std::string why, Sink report)
      : why_(std::move(why)), report_(std::move(report)) {}
  void Report(const std::string& step);

 private:
  std::string why_;
  Sink report_;
  std::map<std::string, std::chrono::steady_clock::time_point> last_;
};

// Other applications' windows where there is no desktop: there are none.
// Every step that would need one is reported; the script goes on.
class HeadlessWindows final : public Windows {
 public:
  explicit HeadlessWindows(DesktopRefusals& refusals) : refusals_(refusals) {}
  std::vector<WindowEntry> List() override;
  void Focus(WindowHandle window) override;
  WindowHandle Foreground() override { return 0; }
  Status RequestClose(WindowHandle window) override;
  bool Available(std::string* why_not) override;

 private:
  DesktopRefusals& refusals_;
};

class HeadlessKeyboard final : public Keyboard {
 public:
  explicit HeadlessKeyboard(DesktopRefusals& refusals) : refusals_(refusals) {}
  std::optional<KeyCode> KeyForCharacter(char32_t c) const override;
  bool CapsLockOn() const override { return false; }
  Status Play(std::span<const PlaybackEntry> batch) override;

 private:
  DesktopRefusals& refusals_;
};

// D-Bus commands (the DDE items) are carried by the desktop program; the
// headless scheduler reports them and goes on.
class HeadlessIpc final : public Ipc {
 public:
  explicit HeadlessIpc(DesktopRefusals& refusals) : refusals_(refusals) {}
  Status Execute(const std::string& application, const std::string& topic,
                 const std::string& command) override;

 private:
  DesktopRefusals& refusals_;
};

}  // namespace vtsk
