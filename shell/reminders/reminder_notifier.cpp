/*
 * Sends reminders to the desktop notification service over the given D-Bus connection and reports
 * clicks on them. Send checks that a server owns the name, then asks for its capabilities
 * asynchronously. From the answer it chooses how to write the body, sends the notification, and
 * finally hands the server's id to the caller's callback. The constructor subscribes to
 * ActionInvoked, OnActionInvoked turns the default action into clicked, and Close withdraws a
 * notification by id.
 */
#include "shell/reminders/reminder_notifier.h"

#include <utility>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>

#include "platform/qt/desktop_notification.h"

namespace vtsk {

ReminderNotifier::ReminderNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  // Without a connection nothing is subscribed, so clicked is never emitted.
  if (!bus_.isConnected()) return;
  bus_.connect(kNotificationService, kNotificationPath, kNotificationService,
               QStringLiteral("ActionInvoked"), this, SLOT(OnActionInvoked(uint, QString)));
}

bool ReminderNotifier::Send(const QString& summary, const QString& body,
                            std::function<void(quint32)> sent) {
  if (!NotificationServerPresent(bus_)) return false;
  // A server that reads markup in the body would take a reminder's "<" or
  // "&" for markup: ask first, then send the text as it must be written.
  auto* asked = new QDBusPendingCallWatcher(bus_.asyncCall(CapabilitiesCall()), this);
  connect(asked, &QDBusPendingCallWatcher::finished, this,
          [this, summary, body, sent = std::move(sent)](QDBusPendingCallWatcher* call) mutable {
            QDBusPendingReply<QStringList> capabilities = *call;
            call->deleteLater();
            // A failed or invalid capability reply counts as no markup, and the body is then sent
            // unchanged.
            const bool markup = capabilities.isValid() &&
                                capabilities.value().contains(QStringLiteral("body-markup"));
            NotificationContent content{summary, markup ? PlainBody(body) : body};
            content.clickable = true;
            content.persistent = true;
            auto* notified = new QDBusPendingCallWatcher(bus_.asyncCall(NotifyCall(content)), this);
            connect(notified, &QDBusPendingCallWatcher::finished, this,
                    [sent = std::move(sent)](QDBusPendingCallWatcher* reply_call) {
                      QDBusPendingReply<quint32> reply = *reply_call;
                      reply_call->deleteLater();
                      // If the Notify call fails, `sent` is never called, so no window gets mapped
                      // to an id.
                      if (reply.isValid() && sent) sent(reply.value());
                    });
          });
  // True means only that the capability query went out. Whether the notification itself was shown
  // is not known yet.
  return true;
}

void ReminderNotifier::Close(quint32 id) {
  if (bus_.isConnected()) bus_.asyncCall(CloseNotificationCall(id));
}

void ReminderNotifier::OnActionInvoked(uint id, const QString& action) {
  // Only the "default" action, which is a click on the notification itself, is reported.
  if (action == QLatin1String("default")) emit clicked(id);
}

}  // namespace vtsk
