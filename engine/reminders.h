#pragma once

#include <optional>
#include <string>

namespace vtsk {

// Everything a reminder window needs, handed over as one value (the reminder
// copies it; nothing is shared with the engine afterwards).
struct Reminder {
  std::string title;        // the task's description
  std::string text;         // the task's message
  std::string alarm_file;   // empty unless the task sounds an alarm
  // Set for a reply reminder: what follows "Reply to:" in the task's path
  // (at most 240 characters, the blank after the colon included).
  std::optional<std::string> reply_folder;
  friend bool operator==(const Reminder&, const Reminder&) = default;
};

// The reminder windows. The engine asks how many are open and stops opening
// new ones at kMaxOpenReminders (it then shows a plain message box instead).
class Reminders {
 public:
  static constexpr int kMaxOpenReminders = 60;
  virtual ~Reminders() = default;
  virtual int OpenCount() const = 0;
  // Opens a non-modal reminder; returns at once.
  virtual void Open(const Reminder& reminder) = 0;
};

}  // namespace vtsk
