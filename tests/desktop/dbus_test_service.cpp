// A D-Bus service for the desktop tests. Owns org.vantaskel.TestService
// (or NAME), answers every method on /org/vantaskel/Test (or PATH) by appending
// "interface.Method arg|arg|..." (arguments with their D-Bus signature) to
// the record file; the method "Hang" is never answered.
// Usage: dbus_test_service RECORD-FILE [NAME PATH]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QStringList>

namespace {

class Service : public QDBusVirtualObject {
 public:
  explicit Service(const QString& path) : file_(path) {
    file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
  }
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    QStringList args;
    for (const QVariant& v : message.arguments()) {
      args << QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
    }
    file_.write(QStringLiteral("%1.%2 %3\n")
                    .arg(message.interface(), message.member(), args.join(QLatin1Char('|')))
                    .toUtf8());
    file_.flush();
    if (message.member() != QLatin1String("Hang")) connection.send(message.createReply());
    return true;
  }

 private:
  QFile file_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  Service service(QString::fromLocal8Bit(argv[1]));
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString name = argc > 3 ? QString::fromLocal8Bit(argv[2])
                               : QStringLiteral("org.vantaskel.TestService");
  const QString path =
      argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("/org/vantaskel/Test");
  if (!bus.registerVirtualObject(path, &service) || !bus.registerService(name)) {
    return 1;
  }
  return app.exec();
}
