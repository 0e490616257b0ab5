#pragma once

#include <QTimer>
#include <QWidget>

#include "engine/reminder_choice.h"
#include "engine/reminders.h"
#include "engine/repeat_alarm.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "settings/settings.h"
#include "store/database.h"

class QPushButton;

namespace vtsk {

class WindowPlacement;

// What a reminder window works with. All references outlive the window.
struct ReminderWindowSeams {
  Database& db;
  const Clock& clock;
  Sound& sound;
  Dialogs& dialogs;
  const Settings& settings;  // RepeatAlarmInterval is read on every tick
  WindowPlacement& placement;
};

// One reminder on the screen: its title, its text, "&Snooze", "&Add to To
// Do List" ("&To Do" and a "&Reply" button in the reply variant) and
// "Cl&ose". It never waits for the user: it is shown with show() and
// deletes itself when closed. The modal and the reply variants stay on top
// of other windows. A one-second timer sounds the repeat alarm.
class ReminderWindow : public QWidget {
  Q_OBJECT

 public:
  // The window name under which the ordinary reminder keeps its place.
  static constexpr std::string_view kPlacementName = "ShowMessage";

  // `variant` is kWindow, kModalWindow or kReplyWindow.
  ReminderWindow(Reminder reminder, ReminderVariant variant, const ReminderWindowSeams& seams);

  const Reminder& reminder() const { return reminder_; }
  ReminderVariant variant() const { return variant_; }

  // Shows the window and brings it to the user's attention (raised, with
  // the urgency hint, so that focus-stealing prevention does not bury it).
  void Present();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildContents();
  void OnSnooze();
  void OnAddToDo();
  void OnTimer();

  Reminder reminder_;
  ReminderVariant variant_;
  ReminderWindowSeams seams_;
  RepeatAlarm alarm_;
  QTimer* timer_;  // "RepeatAlarmTimer"
};

// The box shown when a reminder's snooze task or to-do item cannot be added:
// the store's error, so that the user knows the reminder was not put off.
MessageBoxRequest ReminderInsertError(const Status& status);

}  // namespace vtsk
