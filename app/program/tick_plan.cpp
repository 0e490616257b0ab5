/*
 * Runs one timer tick for either front end. It does the clipboard check first, then one of three
 * things: the engine and one script step, the "Scheduled by" notice when another process holds the
 * lock, or the inactive caption. The tray icon and the date and time zones come after that.
 * TickWork supplies the work and KeptCaptionFrame the display, whose remembered caption becomes
 * the tray tip, while a guard flag keeps a nested call from running a second tick.
 */
#include "app/program/tick_plan.h"

namespace vtsk {

namespace {

// Leaves the flag set for exactly the duration of one tick.
class TickGuard {
 public:
  explicit TickGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TickGuard() { flag_ = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

TickPlan::TickPlan(TickWork& work, KeptCaptionFrame& frame, const Clock& clock,
                   std::string product_title)
    : work_(work), frame_(frame), clock_(clock), product_title_(std::move(product_title)) {}

std::optional<TickOutcome> TickPlan::Tick() {
  // A nested call returns before it touches any state, so the outer tick's flags stay as they are.
  if (ticking_) return std::nullopt;
  TickGuard guard(ticking_);
  TickOutcome outcome;
  // Cleared on every tick so that the tray animates only on ticks that ran a script step.
  scripts_running_ = false;

  work_.ClipboardCheck();
  if (work_.SchedulerActive()) {
    if (work_.HoldsScheduler()) {
      shown_holder_.clear();
      // The engine's status goes back to the frame, and the script step below runs whether the
      // engine failed or not.
      outcome.engine_status = work_.EngineTick();
      if (work_.ScriptsQueued()) {
        scripts_running_ = true;
        outcome.period = kScriptPeriod;
        work_.ScriptStep();
        outcome.indicator = std::string(kScriptIndicator);
      } else {
        outcome.period = kActivePeriod;
      }
    } else {
      // Another process runs this folder's scheduler: this one only edits.
      const std::string holder = "Scheduled by " + work_.SchedulerHolder();
      // Zone 2 is written only when the text changes. The other branches clear shown_holder_, so
      // the notice is written again once this branch returns.
      if (holder != shown_holder_) {
        shown_holder_ = holder;
        frame_.SetStatus(2, holder);
      }
      outcome.period = kActivePeriod;
    }
  } else {
    shown_holder_.clear();
    frame_.SetCaption(product_title_ + std::string(kInactiveCaptionSuffix));
    frame_.SetStatus(2, std::string(kInactiveStatus));
    outcome.period = kInactivePeriod;
  }

  if (frame_.HasTrayIcon()) {
    if (scripts_running_) {
      // Cycles 1, 2, 3, 4, 1: from 4, 4 % 4 + 1 gives 1, and the frame index is the step minus
      // one.
      animation_step_ = animation_step_ % 4 + 1;
      frame_.SetTrayIcon(std::string(kTrayAnimation[animation_step_ - 1]));
    } else if (frame_.TrayIcon() != icon_wanted_) {
      frame_.SetTrayTip(frame_.caption());
      frame_.SetTrayIcon(icon_wanted_);
    }
  }
  WriteDateAndTime();
  return outcome;
}

void TickPlan::WriteDateAndTime() {
  frame_.SetStatus(3, LongDateText(clock_.Today()));
  frame_.SetStatus(4, ClockText(clock_.Now()));
}

std::string LongDateText(Date date) {
  static const DateLocale names = DateLocale::Classic();
  // Keeps the index in 0 to 6 for negative dates too: -1 gives ((-1 % 7) + 7) % 7 = 6.
  const int weekday = ((date % 7) + 7) % 7;
  return names.day_names[static_cast<std::size_t>(weekday)] + ", " +
         FormatDatePicture(date, 4, names);
}

std::string ClockText(Time time) {
  static const TimeLocale classic = TimeLocale::Classic();
  // Both zone texts use the classic locale, not the one the Program loads.
  return FormatTimePicture(time, 3, classic);
}

}  // namespace vtsk
