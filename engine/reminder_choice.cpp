/*
 * Shows one reminder through the seams: PresentReminder logs one "Message" entry, asks
 * ChooseReminderVariant for a variant, then shows a plain box, starts the external message
 * program, or opens a reminder window. The variant it returns is the one actually shown.
 */
#include "engine/reminder_choice.h"

#include "engine/engine_text.h"
#include "engine/external_message.h"

namespace vtsk {
namespace {

// Shell result codes at or below this value mean the start failed.
constexpr int kShellSuccessAbove = 32;

}  // namespace

ReminderVariant ChooseReminderVariant(const Reminder& reminder, const ReminderSwitches& switches) {
  if (reminder.reply_folder) return ReminderVariant::kReplyWindow;
  if (switches.UseWinMessage) return ReminderVariant::kBox;
  if (switches.UseExternalMessage) return ReminderVariant::kExternalProgram;
  if (switches.UseModalMessage) return ReminderVariant::kModalWindow;
  return ReminderVariant::kWindow;
}

std::string MessageLogData(const Reminder& reminder) {
  return std::string(engine_text::TrimRight(reminder.title)) + " " + reminder.alarm_file;
}

MessageBoxRequest ReminderBox(const Reminder& reminder) {
  return {reminder.text, reminder.title, DialogIcon::kNone, kButtonOk, kButtonOk};
}

ReminderVariant PresentReminder(const Reminder& reminder, const ReminderSwitches& switches,
                                const ReminderPresenterSeams& seams) {
  seams.log.LogEvent(MessageLogData(reminder), "Message");
  ReminderVariant variant = ChooseReminderVariant(reminder, switches);
  switch (variant) {
    case ReminderVariant::kBox:
      seams.views.ShowBox(ReminderBox(reminder));
      return variant;
    case ReminderVariant::kExternalProgram:
      // A start result of 32 or less means the program did not start.
      if (StartExternalMessage(seams.shell, seams.log, reminder.text) > kShellSuccessAbove) {
        return variant;
      }
      // The reminder then opens in its ordinary window through the OpenWindow call below.
      variant = ReminderVariant::kWindow;
      break;
    case ReminderVariant::kModalWindow:
    case ReminderVariant::kWindow:
    case ReminderVariant::kReplyWindow:
      break;
  }
  seams.views.OpenWindow(reminder, variant);
  return variant;
}

}  // namespace vtsk
