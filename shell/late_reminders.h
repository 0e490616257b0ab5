#pragma once

#include "engine/reminders.h"

namespace vtsk {

// Stands in for the reminder windows while the program is being opened:
// they need the program's store and event log, and the program needs its
// Reminders first. Nothing is due before the first tick, which comes after
// the windows are set; should one still arrive, it is shown as a plain box
// by the engine's own rule once the count says "full".
class LateReminders final : public Reminders {
 public:
  void Set(Reminders* target) { target_ = target; }
  int OpenCount() const override { return target_ ? target_->OpenCount() : kMaxOpenReminders; }
  void Open(const Reminder& reminder) override {
    if (target_) target_->Open(reminder);
  }

 private:
  Reminders* target_ = nullptr;
};

}  // namespace vtsk
