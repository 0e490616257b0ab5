/*
 * Builds the method calls for the desktop notification service and checks whether that service
 * owns its name on a bus. Each call is made by NotificationCall with auto-start off; the calls are
 * only built here, and sending them and reading replies is left to the caller.
 */
#include "platform/qt/desktop_notification.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QStringList>
#include <QVariantMap>

namespace vtsk {
namespace {

QDBusMessage NotificationCall(const QString& method) {
  QDBusMessage call = QDBusMessage::createMethodCall(kNotificationService, kNotificationPath,
                                                     kNotificationService, method);
  call.setAutoStartService(false);
  return call;
}

}  // namespace

// False when the bus is not connected, has no daemon interface or gives a reply that is not valid.
bool NotificationServerPresent(const QDBusConnection& bus) {
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  QDBusReply<bool> owned = bus.interface()->isServiceRegistered(kNotificationService);
  return owned.isValid() && owned.value();
}

QDBusMessage NotifyCall(const NotificationContent& content) {
  QStringList actions;
  if (content.clickable) actions << QStringLiteral("default") << QStringLiteral("Show");
  constexpr qint32 kServerDefault = -1;
  constexpr qint32 kNever = 0;
  QDBusMessage call = NotificationCall(QStringLiteral("Notify"));
  // Notify takes, in order: application name, id to replace (0 for a new notification), icon
  // (empty), summary, body, actions as id/label pairs, hints (none) and expiry in ms, where -1
  // leaves it to the server and 0 never expires.
  call << QStringLiteral("Vantaskel") << 0u << QString() << content.summary << content.body
       << actions << QVariantMap() << (content.persistent ? kNever : kServerDefault);
  return call;
}

QDBusMessage CapabilitiesCall() { return NotificationCall(QStringLiteral("GetCapabilities")); }

// toHtmlEscaped turns &, <, > and " into entities, so "a<b>" is shown as written rather than as
// bold.
QString PlainBody(const QString& text) { return text.toHtmlEscaped(); }

QDBusMessage CloseNotificationCall(quint32 id) {
  QDBusMessage call = NotificationCall(QStringLiteral("CloseNotification"));
  call << id;
  return call;
}

}  // namespace vtsk
