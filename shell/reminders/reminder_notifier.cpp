#include "shell/reminders/reminder_notifier.h"

#include <utility>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "platform/qt/desktop_notification.h"

namespace vtsk {

ReminderNotifier::ReminderNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
  if (!bus_.isConnected()) return;
  bus_.connect(kNotificationService, kNotificationPath, kNotificationService,
               QStringLiteral("ActionInvoked"), this,
               SLOT(OnActionInvoked(uint, QString)));
}

bool ReminderNotifier::Send(const QString& summary, const QString& body,
                            std::function<void(quint32)> sent) {
  if (!NotificationServerPresent(bus_)) return false;
  NotificationContent content{summary, body};
  content.clickable = true;
  content.persistent = true;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(NotifyCall(content)), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [sent = std::move(sent)](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<quint32> reply = *call;
            if (reply.isValid() && sent) sent(reply.value());
            call->deleteLater();
          });
  return true;
}

void ReminderNotifier::Close(quint32 id) {
  if (bus_.isConnected()) bus_.asyncCall(CloseNotificationCall(id));
}

void ReminderNotifier::OnActionInvoked(uint id, const QString& action) {
  if (action == QLatin1String("default")) emit clicked(id);
}

}  // namespace vtsk
