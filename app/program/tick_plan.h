#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/program/kept_caption_frame.h"
#include "engine/date_picture.h"
#include "engine/time_picture.h"
#include "platform/clock.h"
#include "platform/status.h"

namespace vtsk {

// Timer periods of the frame, in hundredths of a second.
inline constexpr int kFirstTickPeriod = 100;   // the first tick after the frame opens
inline constexpr int kScriptPeriod = 50;       // while scripts are queued
inline constexpr int kActivePeriod = 125;      // scheduler active and idle
inline constexpr int kInactivePeriod = 250;    // scheduler switched off

inline constexpr std::string_view kTrayIcon = "tray_ico";
// The tray icon's frames while a script runs, for animation steps 1 to 4.
inline constexpr std::array<std::string_view, 4> kTrayAnimation = {"tray_ico", "trayb_ico",
                                                                   "trayc_ico", "trayd_ico"};
inline constexpr std::string_view kInactiveStatus = "Inactive";
inline constexpr std::string_view kInactiveCaptionSuffix = " (Inactive)";
inline constexpr std::string_view kScriptIndicator = "*";

// The work a tick drives, in the order it calls it.
class TickWork {
 public:
  virtual ~TickWork() = default;
  virtual void ClipboardCheck() = 0;
  virtual bool SchedulerActive() const = 0;   // StartUpActive
  // True while this process runs the data folder's scheduler (it may take
  // the lock now, when the process that held it has gone).
  virtual bool HoldsScheduler() = 0;
  // Who runs the scheduler instead, for the status line.
  virtual std::string SchedulerHolder() const = 0;
  virtual Status EngineTick() = 0;            // due scan, advance warnings, history expiry
  virtual bool ScriptsQueued() const = 0;
  virtual void ScriptStep() = 0;
};

// What the frame does with a tick's outcome.
struct TickOutcome {
  int period = kActivePeriod;   // until the next tick
  std::string indicator;        // "*" while scripts are queued, else empty
  Status engine_status;         // the engine's first store error, if any
};

// The frame's timer tick without the timer: the order of its steps, the
// next period, the inactive caption and status, the script indicator, the
// tray icon and its animation, and the date and time zones. Both the
// headless scheduler and the desktop frame call Tick() from their timers.
class TickPlan {
 public:
  TickPlan(TickWork& work, KeptCaptionFrame& frame, const Clock& clock, std::string product_title);

  // One tick. Nothing when called inside another tick (an engine box runs a
  // nested event loop in which the timer may fire again): nullopt then, and
  // the outer tick goes on.
  std::optional<TickOutcome> Tick();

  // Status zones 3 and 4 from the clock (also written when the frame opens).
  void WriteDateAndTime();

  // The icon the tray should show when no script runs ("tray_ico").
  void set_icon_wanted(std::string icon) { icon_wanted_ = std::move(icon); }
  int animation_step() const { return animation_step_; }
  bool scripts_running() const { return scripts_running_; }
  bool ticking() const { return ticking_; }

 private:
  TickWork& work_;
  KeptCaptionFrame& frame_;
  const Clock& clock_;
  std::string product_title_;
  std::string icon_wanted_{kTrayIcon};
  int animation_step_ = 1;
  bool scripts_running_ = false;
  bool ticking_ = false;
  std::string shown_holder_;
};

// Zone 3: "Saturday, December 12, 2026".
std::string LongDateText(Date date);
// Zone 4: "5:05PM".
std::string ClockText(Time time);

}  // namespace vtsk
