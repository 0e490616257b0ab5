#pragma once

#include <ctime>

#include "platform/clock.h"

namespace vtsk {

struct LocalDateTime {
  Date date = 0;
  Time time = 0;
};

// Converts a moment to the local wall clock's standard date and time.
// Uses localtime_r, which reads the zone rules once (glibc re-reads
// /etc/localtime only for localtime(), the non-reentrant call), so a tick
// costs no file access when TZ is unset.
LocalDateTime ToLocalDateTime(std::time_t seconds, long nanoseconds);

// The standard date of a civil date (4 = 1 January 1801).
Date CivilToStandardDate(int year, int month, int day);

// The real clock. Pause() sleeps: the desktop program's frame supplies its
// own Clock when its timer events must keep flowing during a pause.
class SystemClock final : public Clock {
 public:
  Date Today() const override;
  Time Now() const override;
  void Pause(int hundredths) override;
};

}  // namespace vtsk
