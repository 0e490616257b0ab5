#pragma once

#include <map>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "engine/event_log.h"
#include "engine/reminder_choice.h"
#include "engine/reminders.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "settings/settings.h"
#include "shell/reminders/reminder_placement.h"
#include "store/database.h"

namespace vtsk {

class ReminderNotifier;

// What the reminders work with. All references outlive the QtReminders.
struct QtReminderSeams {
  Database& db;
  const Clock& clock;
  Sound& sound;
  Dialogs& dialogs;  // errors of snooze and to-do, "Saved"
  EventLog& log;
  Shell& shell;              // the external message program
  const Settings& settings;  // read at every reminder: the variant switches, the repeat
};

// The reminders of the desktop program. Open() shows a reminder the way the
// settings choose (a plain box, the external program, or one of the three
// windows) and returns at once: no reminder ever holds up the scheduler's
// timer. OpenCount() counts the ordinary windows now open; the engine
// stops opening windows at kMaxOpenReminders.
class QtReminders final : public QObject, public Reminders, public ReminderViews {
  Q_OBJECT

 public:
  explicit QtReminders(const QtReminderSeams& seams, QObject* parent = nullptr);
  ~QtReminders() override;

  // Where the ordinary reminder keeps its place; by default nowhere.
  // `placement` must outlive every window opened afterwards.
  void SetPlacement(WindowPlacement& placement) { placement_ = &placement; }
  // Also send each reminder as a desktop notification; nullptr: none.
  void SetNotifier(ReminderNotifier* notifier);

  int OpenCount() const override { return open_count_; }
  void Open(const Reminder& reminder) override;

  void ShowBox(const MessageBoxRequest& box) override;
  void OpenWindow(const Reminder& reminder, ReminderVariant variant) override;

  // Closes every reminder window and box (the program is ending).
  void CloseAll();

 private:
  void Track(QWidget* window, const QString& summary, const QString& body);
  void Raise(quint32 notification);

  QtReminderSeams seams_;
  WindowPlacement no_placement_;
  WindowPlacement* placement_ = &no_placement_;
  ReminderNotifier* notifier_ = nullptr;
  int open_count_ = 0;
  std::vector<QPointer<QWidget>> shown_;
  std::map<quint32, QPointer<QWidget>> by_notification_;
};

}  // namespace vtsk
