#pragma once

#include "platform/clock.h"

namespace vtsk {

// A clock that stands still until told to move. Pause() moves it forward,
// rolling over midnight into the next day.
class FakeClock final : public Clock {
 public:
  FakeClock(Date today, Time now) : today_(today), now_(now) {}
  Date Today() const override { return today_; }
  Time Now() const override { return now_; }
  void Pause(int hundredths) override {
    paused_total += hundredths;
    Advance(hundredths);
  }

  void Set(Date today, Time now) { today_ = today; now_ = now; }
  void Advance(int hundredths) {
    now_ += hundredths;
    while (now_ > kTimeOfDayEnd) { now_ -= kTimeOfDayEnd; ++today_; }
  }

  long long paused_total = 0;   // sum of all pauses asked for

 private:
  Date today_;
  Time now_;
};

}  // namespace vtsk
