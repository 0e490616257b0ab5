/*
 * Carries out one conversation request as a single blocking D-Bus method call on the session bus:
 * the application is the bus name, the topic the object path, and the command text gives
 * interface, method and arguments. Execute checks the command and the path first, then whether the
 * name is owned, and only then sends the call with auto-start off and the configured time-out.
 * Failures are passed to the optional log sink, except the not-running case, which returns
 * kNotFound without a log line.
 */
#include "platform/qt/dbus_ipc.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "platform/qt/dbus_command.h"

namespace vtsk {
namespace {

// Only spaces and tabs are trimmed; an all-blank string gives an empty one.
std::string Trimmed(const std::string& s) {
  std::size_t end = s.find_last_not_of(" \t");
  std::size_t begin = s.find_first_not_of(" \t");
  return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

// Strings become QString and int64 goes as qlonglong, while int32, double and bool go as their own
// types, so the wire type follows the parsed alternative: a value that fits int32 is sent as a
// 32-bit integer and a larger one as a 64-bit integer.
QVariant ToVariant(const DBusArgument& a) {
  return std::visit(
      [](const auto& v) -> QVariant {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return QString::fromStdString(v);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return QVariant::fromValue(static_cast<qlonglong>(v));
        } else {
          return QVariant::fromValue(v);
        }
      },
      a);
}

}  // namespace

DBusIpc::DBusIpc(LogSink log, int timeout_ms) : log_(std::move(log)), timeout_ms_(timeout_ms) {}

Status DBusIpc::Execute(const std::string& application_in, const std::string& topic_in,
                        const std::string& command_text) {
  auto fail = [&](ErrorCode code, const std::string& text) {
    if (log_) log_(text);
    return Status::Error(code, text);
  };
  const std::string application = Trimmed(application_in);
  const std::string topic = Trimmed(topic_in);
  DBusCommand command;
  Status parsed = ParseDBusCommand(command_text, &command);
  // The parser's text already names the command and the fault.
  if (!parsed.ok()) return fail(ErrorCode::kOther, parsed.text());
  if (!ValidObjectPath(topic)) {
    return fail(ErrorCode::kOther,
                "\"" + topic + "\" is not a D-Bus object path (such as /org/example)");
  }

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return fail(ErrorCode::kOther, "no D-Bus session bus");
  // The conversation "opens" only when somebody owns the name: no activation.
  QDBusConnectionInterface* daemon = bus.interface();
  if (daemon == nullptr) return fail(ErrorCode::kOther, "no D-Bus session bus");
  // A reply that is not valid is reported with the bus's own error message.
  QDBusReply<bool> owned = daemon->isServiceRegistered(QString::fromStdString(application));
  if (!owned.isValid()) {
    return fail(ErrorCode::kOther,
                "D-Bus: \"" + application + "\": " + owned.error().message().toStdString());
  }
  // Not logged: an application that is not running is an expected answer.
  if (!owned.value()) return Status::Error(ErrorCode::kNotFound, application + " is not running");

  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromStdString(application), QString::fromStdString(topic),
      QString::fromStdString(command.interface), QString::fromStdString(command.method));
  for (const DBusArgument& a : command.arguments) call << ToVariant(a);
  // Even if the name is released between the check and the call, the call cannot start a service.
  call.setAutoStartService(false);
  // Blocks for at most timeout_ms_; a time-out comes back as an error message and so fails. Only
  // the error matters: reply values are ignored.
  QDBusMessage reply = bus.call(call, QDBus::Block, timeout_ms_);
  if (reply.type() == QDBusMessage::ErrorMessage) {
    return fail(ErrorCode::kOther, "D-Bus call " + command.interface + "." + command.method +
                                       " on " + application + " failed: " +
                                       reply.errorMessage().toStdString());
  }
  return {};
}

}  // namespace vtsk
