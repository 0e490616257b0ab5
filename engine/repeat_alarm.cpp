#include "engine/repeat_alarm.h"

#include <utility>

#include "engine/engine_text.h"

namespace vtsk {
namespace {

constexpr Time kHundredthsPerSecond = 100;

Moment After(Moment from, int interval_seconds) {
  return NormalizeMoment(from.date, from.time + interval_seconds * kHundredthsPerSecond);
}

}  // namespace

RepeatAlarm::RepeatAlarm(std::string alarm_file, int interval_seconds, Moment opened)
    : alarm_file_(engine_text::TrimRight(alarm_file)) {
  if (interval_seconds > 0) next_ = After(opened, interval_seconds);
}

bool RepeatAlarm::Tick(Moment now, int interval_seconds, Sound& sound) {
  if (interval_seconds <= 0) {
    next_.reset();
    return false;
  }
  // Repeats switched on while the window is open: count from now.
  if (!next_) {
    next_ = After(now, interval_seconds);
    return false;
  }
  const Moment latest = After(now, interval_seconds);
  if (CompareMoments(next_->date, next_->time, latest.date, latest.time) > 0) {
    next_ = latest;   // the clock went back
    return false;
  }
  // Due at the moment itself, not a tick later: on a timer of one tick a
  // second that keeps the spacing at the interval, not one second more.
  if (CompareMoments(now.date, now.time, next_->date, next_->time) < 0) return false;
  const bool play = !alarm_file_.empty();
  if (play) sound.PlayFile(alarm_file_);
  next_ = latest;
  return play;
}

}  // namespace vtsk
