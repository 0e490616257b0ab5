#pragma once

#include <string>

namespace vtsk {

// The settings the scheduling engine reads. The application fills one of
// these from its settings and keeps it alive for the engine's whole life;
// the engine reads it afresh on every tick, so a change made in the settings
// window takes effect on the next tick.
struct EngineOptions {
  std::string ProductTitle = "Vantaskel";
  int HistoryExpires = 0;          // days; 0 = history copies are never removed
  bool RemoveUncompleted = false;  // expiry also removes disabled tasks that never completed
  bool UseModalMessage = false;    // reminders are shown modally (no need to restore the frame)
  bool MaximizeOnRun = false;      // restore the frame whenever a task runs
  bool NoTray = false;             // the frame has no notification-area icon
  bool MonitorWindows = false;     // an idle tick runs one window-monitor step
};

}  // namespace vtsk
