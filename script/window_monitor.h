#pragma once

#include <deque>
#include <string>

#include "engine/script_hooks.h"
#include "platform/clock.h"
#include "platform/windows.h"
#include "script/window_matching.h"
#include "store/database.h"

namespace vtsk {

// The window monitor: records the titles of open windows in WindowLookup,
// one title per call, keeping at most MaxWindows rows (the oldest recording
// goes first). Owned by the frame; the due scan calls MonitorStep on each
// scan that finds no task due while window monitoring is on.
class WindowTitleMonitor final : public WindowMonitor {
 public:
  WindowTitleMonitor(Database& db, Windows& windows, Clock& clock, int max_windows = 100)
      : db_(db), windows_(windows), clock_(clock), max_windows_(max_windows) {}

  // The engine's hook: one MonitorWindows step with the MaxWindows given.
  void MonitorStep() override { MonitorWindows(max_windows_); }
  void set_max_windows(int max_windows) { max_windows_ = max_windows; }

  // MonitorWindows: with nothing pending, lists the open windows and keeps
  // their titles (cut to 124 characters) as pending. Otherwise takes the
  // first pending title, cut to 70 characters, and adds it with today and
  // now unless a row with that title (letter case ignored) exists; then
  // removes the oldest rows above `max_windows`. Store failures are ignored:
  // the next call goes on with the next title.
  void MonitorWindows(int max_windows);

  const std::deque<std::string>& pending() const { return pending_; }

  static constexpr int kPendingTitleWidth = 124;

 private:
  Database& db_;
  Windows& windows_;
  Clock& clock_;
  int max_windows_;
  WindowList list_;
  std::deque<std::string> pending_;
};

}  // namespace vtsk
