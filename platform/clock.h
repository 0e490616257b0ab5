#pragma once

#include "platform/date_time.h"

namespace vtsk {

// Today and now on the local wall clock. The only seam that touches time
// zones; everything else works on standard dates and times.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Today() const = 0;
  // Hundredths since midnight plus one (1 .. 8640000).
  virtual Time Now() const = 0;
  // Waits `hundredths` hundredths of a second. A desktop implementation keeps
  // timer events flowing while it waits (user input to the program waits);
  // the fake simply advances its time.
  virtual void Pause(int hundredths) = 0;
};

}  // namespace vtsk
