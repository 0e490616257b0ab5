// The peer of the desktop benchmarks: a minimal Qt Widgets tray program
// that opens the same SQLite file, reads the first due task, shows a tray
// icon and an empty window, and then idles.
#include <sqlite3.h>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: desktop_peer VTSK.TPS\n");
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
  sqlite3_stmt* first = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT \"ID\" FROM \"Schedule\" WHERE \"Disabled\" = 0 "
                     "ORDER BY \"Date\", \"Time\" LIMIT 1",
                     -1, &first, nullptr);
  if (first != nullptr) sqlite3_step(first);
  sqlite3_finalize(first);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Peer"));
  window.resize(640, 200);
  window.show();
  QPixmap pixmap(22, 22);
  pixmap.fill(Qt::darkBlue);
  QSystemTrayIcon tray{QIcon(pixmap)};
  tray.show();
  const int code = QApplication::exec();
  sqlite3_close(db);
  return code;
}
