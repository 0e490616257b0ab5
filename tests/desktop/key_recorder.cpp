// A small Qt window for the desktop tests. It records every key press as a
// line "press KEY MODIFIERS TEXT-HEX" (Qt key and modifier numbers, the text
// as UTF-8 bytes in hex) and writes "closed" when it is asked to close.
// Usage: key_recorder --title TITLE --record FILE
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

namespace {

class Recorder : public QWidget {
 public:
  explicit Recorder(const QString& path) : file_(path) {
    file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    setFocusPolicy(Qt::StrongFocus);
    resize(300, 120);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    Write(QStringLiteral("press %1 %2 %3\n")
              .arg(e->key())
              .arg(int(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                         Qt::AltModifier)))
              .arg(QString::fromLatin1(e->text().toUtf8().toHex())));
  }
  void closeEvent(QCloseEvent* e) override {
    Write(QStringLiteral("closed\n"));
    e->accept();
  }

 private:
  void Write(const QString& line) {
    file_.write(line.toUtf8());
    file_.flush();
  }
  QFile file_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QString title = QStringLiteral("Key Recorder");
  QString record = QStringLiteral("/dev/null");
  QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--title")) title = args[++i];
    else if (args[i] == QLatin1String("--record")) record = args[++i];
  }
  Recorder window(record);
  window.setWindowTitle(title);
  window.show();
  return app.exec();
}
