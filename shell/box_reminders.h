#pragma once

#include <QObject>

#include "engine/reminders.h"
#include "shell/window_registry.h"

namespace vtsk {

// Reminders as plain non-modal message boxes: the title is the task's
// description and the text its message. Each box is shown non-modal (the
// tick and the other windows go on), deletes itself when closed, and
// counts as open until then.
// No snooze, alarm repeat or reply yet: those come with the reminder
// windows proper.
class BoxReminders final : public Reminders {
 public:
  explicit BoxReminders(WindowRegistry& registry) : registry_(registry) {}
  int OpenCount() const override { return open_; }
  void Open(const Reminder& reminder) override;

 private:
  WindowRegistry& registry_;
  int open_ = 0;
  QObject context_;   // ends the count's connections with this object
};

}  // namespace vtsk
