/*
 * Shows reminders on the desktop without waiting on any of them. Open reads the three variant
 * switches for each reminder and lets PresentReminder call back into ShowBox or OpenWindow here.
 * Every box or window passes through Track, which keeps a guarded list for CloseAll. When a
 * notifier is set, Track also sends a desktop notification and later maps its id back to the
 * window, so a click on it reaches Raise. open_count_ counts only kWindow windows and drops as
 * each one is destroyed.
 */
#include "shell/reminders/qt_reminders.h"

#include <algorithm>

#include <QApplication>
#include <QMessageBox>

#include "engine/engine_text.h"
#include "shell/reminders/reminder_notifier.h"
#include "shell/reminders/reminder_window.h"

namespace vtsk {
namespace {

QString Shown(std::string_view text) {
  QString shown = QString::fromStdString(std::string(engine_text::TrimRight(text)));
  // "\r\n" must be replaced before a lone "\r". In the other order, "a\r\nb" would become
  // "a\n\nb".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

void BringForward(QWidget* window) {
  // raise() does not bring a minimised window back, so the window is restored first.
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
  QApplication::alert(window);
}

}  // namespace

QtReminders::QtReminders(const QtReminderSeams& seams, QObject* parent)
    : QObject(parent), seams_(seams) {}

QtReminders::~QtReminders() { CloseAll(); }

void QtReminders::SetNotifier(ReminderNotifier* notifier) {
  // Cuts the old notifier's clicks off from Raise before a new notifier takes its place.
  if (notifier_ != nullptr) disconnect(notifier_, nullptr, this, nullptr);
  notifier_ = notifier;
  if (notifier_ != nullptr) {
    connect(notifier_, &ReminderNotifier::clicked, this, &QtReminders::Raise);
  }
}

void QtReminders::Open(const Reminder& reminder) {
  // The switches are read again for every reminder, so a change in the settings applies from the
  // next reminder on.
  const ReminderSwitches switches{seams_.settings.Get<UseWinMessage>(),
                                  seams_.settings.Get<UseExternalMessage>(),
                                  seams_.settings.Get<UseModalMessage>()};
  PresentReminder(reminder, switches, {seams_.log, seams_.shell, *this});
}

void QtReminders::ShowBox(const MessageBoxRequest& box) {
  // Shown, not run: the box has no event loop of its own.
  auto* shown =
      new QMessageBox(QMessageBox::NoIcon, Shown(box.caption), Shown(box.text), QMessageBox::Ok);
  shown->setObjectName(QStringLiteral("ReminderBox"));
  // Plain text keeps "<" or "&" in a reminder from being read as rich text. WA_DeleteOnClose frees
  // the box when it closes, and its QPointer in shown_ then turns null.
  shown->setTextFormat(Qt::PlainText);
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->setWindowModality(Qt::NonModal);
  Track(shown, Shown(box.caption), Shown(box.text));
  BringForward(shown);
}

void QtReminders::OpenWindow(const Reminder& reminder, ReminderVariant variant) {
  auto* window = new ReminderWindow(
      reminder, variant,
      {seams_.db, seams_.clock, seams_.sound, seams_.dialogs, seams_.settings, *placement_});
  // Only the ordinary window is counted. The window deletes itself on close, so the count falls as
  // it closes.
  if (variant == ReminderVariant::kWindow) {
    ++open_count_;
    connect(window, &QObject::destroyed, this, [this] { --open_count_; });
  }
  Track(window, Shown(reminder.title), Shown(reminder.text));
  window->Present();
}

void QtReminders::Track(QWidget* window, const QString& summary, const QString& body) {
  // Drops entries whose widget is already gone, so shown_ does not grow with closed reminders.
  std::erase_if(shown_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  shown_.emplace_back(window);
  if (notifier_ == nullptr) return;
  QPointer<QWidget> guarded(window);
  QPointer<ReminderNotifier> notifier(notifier_);
  QPointer<QtReminders> self(this);
  notifier_->Send(summary.isEmpty() ? QStringLiteral("Vantaskel") : summary, body,
                  [self, guarded, notifier](quint32 id) {
                    // The server may answer after the window or this object is gone. In that case
                    // the notification is withdrawn instead of being mapped.
                    if (self.isNull() || guarded.isNull()) {
                      // Closed before the server answered.
                      if (!notifier.isNull()) notifier->Close(id);
                      return;
                    }
                    self->by_notification_[id] = guarded;
                    // Using self as the context removes this connection if the QtReminders goes
                    // first. Otherwise, the mapping and the notification both end with the window.
                    connect(guarded, &QObject::destroyed, self, [self, id, notifier] {
                      self->by_notification_.erase(id);
                      if (!notifier.isNull()) notifier->Close(id);
                    });
                  });
}

void QtReminders::Raise(quint32 notification) {
  auto it = by_notification_.find(notification);
  // A click on an unknown id, or on a window already gone, does nothing.
  if (it == by_notification_.end() || it->second.isNull()) return;
  BringForward(it->second);
}

void QtReminders::CloseAll() {
  // Closing deletes each window later; take the list first.
  std::vector<QPointer<QWidget>> windows;
  windows.swap(shown_);
  for (const QPointer<QWidget>& w : windows) {
    if (!w.isNull()) w->close();
  }
}

}  // namespace vtsk
