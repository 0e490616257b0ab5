/*
 * Keeps one running frame per data folder over the D-Bus session bus. FrameBusName turns the
 * folder into a service name, ClaimName takes that name and exports Raise, and RaiseOwner asks the
 * owner to come forward.
 */
#include "shell/frame_bus.h"

#include <stdlib.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <climits>
#include <cstdint>

namespace vtsk {

QString FrameBusName(const std::string& data_folder) {
  std::string path = data_folder;
  // realpath resolves links and relative parts, so two spellings of one folder give one name. When
  // it fails, the text is hashed as given.
  if (char* real = realpath(data_folder.c_str(), nullptr)) {
    path = real;
    free(real);
  }
  // FNV-1a: stable across runs and builds, unlike std::hash.
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : path) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  // The hash is written as 16 zero-padded hex digits.
  return QStringLiteral("org.vantaskel.Frame.f%1").arg(hash, 16, 16, QLatin1Char('0'));
}

FrameBus::FrameBus(std::function<void()> raise, QObject* parent)
    : QObject(parent), raise_(std::move(raise)) {}

FrameBus::Claim FrameBus::ClaimName(const QString& name) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return Claim::kNoBus;
  QDBusConnectionInterface* control = bus.interface();
  if (control == nullptr) return Claim::kNoBus;
  // DontQueueService makes a claim on a taken name fail at once, instead of waiting in line for
  // it.
  const auto reply = control->registerService(name, QDBusConnectionInterface::DontQueueService,
                                              QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid()) return Claim::kNoBus;
  if (reply.value() != QDBusConnectionInterface::ServiceRegistered) return Claim::kRunningElsewhere;
  bus.registerObject(QString::fromLatin1(kFrameBusPath), this, QDBusConnection::ExportScriptableSlots);
  return Claim::kOwned;
}

bool FrameBus::RaiseOwner(const QString& name, int timeout_ms) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      name, QString::fromLatin1(kFrameBusPath), QString::fromLatin1(kFrameBusInterface),
      QStringLiteral("Raise"));
  // With no autostart the call reaches only a frame that is already running. The call blocks up to
  // timeout_ms, and an error reply or a time-out gives false.
  call.setAutoStartService(false);
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeout_ms);
  return reply.type() == QDBusMessage::ReplyMessage;
}

void FrameBus::Raise() {
  if (raise_) raise_();
}

}  // namespace vtsk
