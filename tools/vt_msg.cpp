// VTMsg [--title TITLE] "text": shows the text as a desktop notification
// (org.freedesktop.Notifications), or in a small window of its own when no
// notification service answers. Without any display it writes the text to
// standard error and ends with status 1.
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/qt/desktop_notification.h"

namespace {

bool Notify(const QString& title, const QString& text) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!vtsk::NotificationServerPresent(bus)) return false;
  QDBusMessage reply = bus.call(vtsk::NotifyCall({title, text}),
                                QDBus::Block, 3000);
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool HaveDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return (x && *x) || (w && *w) || (platform && *platform);
}

}  // namespace

int main(int argc, char** argv) {
  // The words are read before Qt sees them, and Qt gets none: it would take
  // "--title" (and a reminder's "-style ...") for options of its own.
  QStringList words;
  for (int i = 1; i < argc; ++i) words.append(QString::fromLocal8Bit(argv[i]));
  int qt_argc = 1;
  // Qt would abort without a display: only a program with one gets widgets.
  const bool display = HaveDisplay();
  std::unique_ptr<QCoreApplication> app;
  if (display) {
    app = std::make_unique<QApplication>(qt_argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(qt_argc, argv);
  }
  // A title of its own (a reminder's description); the program's name else.
  QString title = QStringLiteral("Vantaskel");
  bool titled = false;
  if (words.size() >= 2 && words.front() == QStringLiteral("--title")) {
    titled = !words.at(1).trimmed().isEmpty();
    if (titled) title = words.at(1);
    words = words.mid(2);
  }
  const QString text = words.join(QLatin1Char(' '));
  if (text.trimmed().isEmpty()) {
    std::fprintf(stderr, "usage: VTMsg [--title TITLE] \"text\"\n");
    return 2;
  }
  if (Notify(title, text)) return 0;
  if (!display) {
    const QString line = titled ? title + QStringLiteral(": ") + text : text;
    std::fprintf(stderr, "VTMsg: %s\n", line.toLocal8Bit().constData());
    return 1;
  }
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok);
  box.exec();
  return 0;
}
