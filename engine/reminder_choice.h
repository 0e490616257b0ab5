#pragma once

#include <string>

#include "engine/event_log.h"
#include "engine/reminders.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

namespace vtsk {

// How a reminder is shown.
enum class ReminderVariant {
  kBox,              // a plain message box: no snooze, no repeat alarm
  kExternalProgram,  // the external message program
  kModalWindow,      // the reminder window, kept on top of all others
  kWindow,           // the ordinary reminder window (counted against the limit)
  kReplyWindow,      // the reply reminder window, kept on top of all others
};

// The settings that choose the variant.
struct ReminderSwitches {
  bool UseWinMessage = false;
  bool UseExternalMessage = false;
  bool UseModalMessage = false;
};

// A reply reminder always gets its reply window; otherwise UseWinMessage
// wins over UseExternalMessage, which wins over UseModalMessage; with none
// set, the ordinary window.
ReminderVariant ChooseReminderVariant(const Reminder& reminder, const ReminderSwitches& switches);

// The data of the reminder's "Message" log entry: the title without its
// trailing blanks, a blank, the alarm file.
std::string MessageLogData(const Reminder& reminder);

// The plain box of kBox: the text, captioned with the title, no icon, OK.
MessageBoxRequest ReminderBox(const Reminder& reminder);

// What shows reminders on the screen; implemented by the reminder windows.
// Neither call waits for the user.
class ReminderViews {
 public:
  virtual ~ReminderViews() = default;
  virtual void ShowBox(const MessageBoxRequest& box) = 0;
  // `variant` is kWindow, kModalWindow or kReplyWindow.
  virtual void OpenWindow(const Reminder& reminder, ReminderVariant variant) = 0;
};

struct ReminderPresenterSeams {
  EventLog& log;
  Shell& shell;
  ReminderViews& views;
};

// Shows `reminder` as ChooseReminderVariant says and writes exactly one
// "Message" log entry for it, whichever the variant. When the external
// message program cannot be started, the reminder opens in its ordinary
// window instead, so that it is never lost. Returns the variant shown.
ReminderVariant PresentReminder(const Reminder& reminder, const ReminderSwitches& switches,
                                const ReminderPresenterSeams& seams);

}  // namespace vtsk
