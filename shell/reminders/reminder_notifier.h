#pragma once

#include <functional>

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace vtsk {

// Sends a reminder as a desktop notification as well, so that it is seen on
// a locked or busy screen, and reports the click on it. Nothing waits for
// the notification server: the call goes out asynchronously and its id comes
// back later. Without a server nothing is sent and nothing else changes.
class ReminderNotifier : public QObject {
  Q_OBJECT

 public:
  explicit ReminderNotifier(QDBusConnection bus, QObject* parent = nullptr);

  // Sends the notification when a server owns the name; `sent` receives
  // the server's id once it answers. Returns whether it was sent.
  bool Send(const QString& summary, const QString& body, std::function<void(quint32)> sent);
  // Withdraws notification `id` (the reminder it stood for has closed).
  void Close(quint32 id);

 signals:
  // The user clicked notification `id`.
  void clicked(quint32 id);

 private slots:
  void OnActionInvoked(uint id, const QString& action);

 private:
  QDBusConnection bus_;
};

}  // namespace vtsk
