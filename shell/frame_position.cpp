/*
 * Saves a window's normal rectangle and its maximised flag as five INI keys of a section, and puts
 * them back. A rectangle that lies on no screen is moved onto the nearest one.
 */
#include "shell/frame_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/ini_file.h"

namespace vtsk {

namespace {

int Number(const std::string& path, const std::string& section, const char* key) {
  const std::string text = GetProfileString(path, section, key);
  try {
    // Missing or unreadable values read as 0. std::stoi reads a leading number, so "12px" gives
    // 12.
    return text.empty() ? 0 : std::stoi(text);
  } catch (...) {
    return 0;
  }
}

// The rectangle moved onto the screen nearest to it when it is on none.
QRect OnAScreen(QRect rect) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return rect;
  QScreen* nearest = screens.front();
  // Squared distances between centres are kept in long long, so large coordinates cannot overflow
  // int.
  long long best = -1;
  for (QScreen* s : screens) {
    const QRect area = s->availableGeometry();
    if (area.intersects(rect)) return rect;
    const QPoint d = area.center() - rect.center();
    const long long dist = 1LL * d.x() * d.x() + 1LL * d.y() * d.y();
    if (best < 0 || dist < best) { best = dist; nearest = s; }
  }
  const QRect area = nearest->availableGeometry();
  // Example: an 800-wide rectangle at x 3000, beside a screen area spanning 0 to 1919, keeps its
  // width and gets left 1920 - 800 = 1120.
  rect.setSize(rect.size().boundedTo(area.size()));
  rect.moveLeft(std::clamp(rect.left(), area.left(), area.right() - rect.width() + 1));
  rect.moveTop(std::clamp(rect.top(), area.top(), area.bottom() - rect.height() + 1));
  return rect;
}

}  // namespace

void SaveWindowPosition(const QWidget& window, const std::string& path,
                        const std::string& section) {
  if (window.isMinimized() || !window.isVisible()) return;
  // A maximised window writes its normalGeometry, the rectangle it returns to, together with
  // Maximize set to Yes.
  const QRect normal = window.isMaximized() ? window.normalGeometry() : window.geometry();
  WriteProfileString(path, section, "Maximize", window.isMaximized() ? "Yes" : "No");
  WriteProfileString(path, section, "XPosit", std::to_string(normal.x()));
  WriteProfileString(path, section, "YPosit", std::to_string(normal.y()));
  WriteProfileString(path, section, "Width", std::to_string(normal.width()));
  WriteProfileString(path, section, "Height", std::to_string(normal.height()));
}

void RestoreWindowPosition(QWidget& window, const std::string& path,
                           const std::string& section) {
  const int x = Number(path, section, "XPosit");
  // An x of 0 counts as nothing saved, so nothing is restored, not even maximise. A y or width of
  // 0 skips the rectangle but still applies Maximize, and a height of 0 keeps the window's current
  // size.
  if (x == 0) return;
  const int y = Number(path, section, "YPosit");
  const int width = Number(path, section, "Width");
  const int height = Number(path, section, "Height");
  if (y != 0 && width != 0) {
    const QSize size = height == 0 ? window.size() : QSize(width, height);
    window.setGeometry(OnAScreen(QRect(QPoint(x, y), size)));
  }
  if (GetProfileString(path, section, "Maximize") == "Yes") {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  }
}

}  // namespace vtsk
