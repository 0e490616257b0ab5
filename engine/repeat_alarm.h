#pragma once

#include <optional>
#include <string>

#include "engine/calendar.h"
#include "platform/sound.h"

namespace vtsk {

// The repeated alarm of one open reminder window. The window's timer calls
// Tick once a second with the current moment and the current
// RepeatAlarmInterval setting (whole seconds; 0 or less: no repeat). The
// first repeat comes one interval after the window opened, each later one an
// interval after the one before; the file is played only when there is one.
class RepeatAlarm {
 public:
  RepeatAlarm(std::string alarm_file, int interval_seconds, Moment opened);

  // Plays the alarm file (passed unchanged to the sound call, so "BEEP" or a
  // missing file sounds the desktop's default alert) when `now` has reached
  // the next alarm, and sets the next one an interval from `now`. Returns
  // whether the file was played. A clock set back by more than one interval
  // starts the spacing again from `now` rather than falling silent until the
  // old moment comes round.
  bool Tick(Moment now, int interval_seconds, Sound& sound);

  // The moment of the next repeat; nullopt while repeats are off.
  std::optional<Moment> Next() const { return next_; }

 private:
  std::string alarm_file_;
  std::optional<Moment> next_;
};

}  // namespace vtsk
