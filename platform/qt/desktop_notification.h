#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace vtsk {

// Desktop notifications (org.freedesktop.Notifications on the session bus).
inline const QString kNotificationService = QStringLiteral("org.freedesktop.Notifications");
inline const QString kNotificationPath = QStringLiteral("/org/freedesktop/Notifications");

struct NotificationContent {
  QString summary;
  QString body;
  // Ask the server to report a click on the notification (action "default").
  bool clickable = false;
  // Keep the notification until it is closed rather than letting it expire.
  bool persistent = false;
};

// Whether a notification server owns its name on `bus` now. Never starts one.
bool NotificationServerPresent(const QDBusConnection& bus);

// The Notify call for `content`, sent by the application "Vantaskel" without
// an icon; it never starts a server.
QDBusMessage NotifyCall(const NotificationContent& content);

// The call that asks the server what it can do ("body-markup", "actions", ...).
QDBusMessage CapabilitiesCall();

// `text` for the body of a server that reads markup in it: shown as written,
// not taken for markup.
QString PlainBody(const QString& text);

// The call that withdraws notification `id`.
QDBusMessage CloseNotificationCall(quint32 id);

}  // namespace vtsk
