#pragma once

#include "platform/clock.h"
#include "platform/linux/system_clock.h"

namespace vtsk {

// The wall clock of the desktop program. Pause() keeps the program's timers
// and painting going while it waits (user input to the program waits until
// it returns), so a script's pause never freezes the windows.
class QtClock final : public Clock {
 public:
  Date Today() const override { return system_.Today(); }
  Time Now() const override { return system_.Now(); }
  void Pause(int hundredths) override;

 private:
  SystemClock system_;
};

}  // namespace vtsk
