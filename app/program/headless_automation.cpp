/*
 * Gives the scheduler without a desktop window, keyboard and D-Bus objects that carry out nothing.
 * They report each attempted step and return empty results or an error, so the script goes on. All
 * three share one DesktopRefusals, which remembers when each step text was last reported and drops
 * repeats within ten seconds.
 */
#include "app/program/headless_automation.h"


namespace vtsk {

void DesktopRefusals::Report(const std::string& step) {
  const auto now = std::chrono::steady_clock::now();
  auto it = last_.find(step);
  // Keyed by the whole step text, so D-Bus commands naming different commands or applications are
  // limited separately. The steady clock keeps the limit unaffected by changes to the wall clock.
  if (it != last_.end() && now - it->second < std::chrono::seconds(10)) return;
  last_[step] = now;
  report_("Script: " + step + " needs a desktop and cannot run here (" + why_ + ")");
}

std::vector<WindowEntry> HeadlessWindows::List() {
  refusals_.Report("looking for a window");
  // The list is empty, so no window is ever found.
  return {};
}

void HeadlessWindows::Focus(WindowHandle) { refusals_.Report("Set Focus"); }

Status HeadlessWindows::RequestClose(WindowHandle) {
  refusals_.Report("closing a window");
  return Status::Error(ErrorCode::kOther, "no desktop");
}

bool HeadlessWindows::Available(std::string* why_not) {
  // why_not may be null.
  if (why_not != nullptr) *why_not = "no desktop";
  return false;
}

std::optional<KeyCode> HeadlessKeyboard::KeyForCharacter(char32_t c) const {
  // The US layout's answer, so the keystroke notation still reads the same.
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(c | kShiftBit);
  if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
  if (c == ' ') return KeyCode{0x20};
  // Any other character has no key.
  return std::nullopt;
}

Status HeadlessKeyboard::Play(std::span<const PlaybackEntry>) {
  refusals_.Report("Send Keystrokes");
  return Status::Error(ErrorCode::kOther, "no desktop");
}

Status HeadlessIpc::Execute(const std::string& application, const std::string&,
                            const std::string& command) {
  refusals_.Report("the D-Bus command " + command + " to " + application);
  return Status::Error(ErrorCode::kOther, "no session bus connection in vtsk run");
}

}  // namespace vtsk
