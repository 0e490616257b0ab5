#include "shell/form/window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "settings/ini_file.h"
#include "settings/positions.h"

namespace vtsk {
namespace {

WindowRect ToRect(const QRect& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

std::vector<WindowRect> Screens() {
  std::vector<WindowRect> screens;
  for (QScreen* screen : QGuiApplication::screens()) screens.push_back(ToRect(screen->availableGeometry()));
  return screens;
}

}  // namespace

void RestorePosition(QWidget& window, const std::string& file, std::string_view procedure,
                     bool resizable) {
  IniFile ini;
  if (!IniFile::Load(file, &ini).ok()) return;
  const RestorePlan plan =
      PlanRestore(ReadPosition(ini, procedure), resizable, window.isMaximized(),
                  ToRect(window.geometry()), Screens());
  if (!plan.touch) return;
  // The position is the frame's (move()/pos()), the size the client area's
  // (resize()/size()): Qt's own pairs, so that the window manager's frame
  // does not make a window creep on each round.
  if (plan.place) {
    window.move(plan.place->x, plan.place->y);
    if (resizable) window.resize(plan.place->width, plan.place->height);
  }
  if (plan.maximize) {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  } else {
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  }
}

void SavePosition(QWidget& window, const std::string& file, std::string_view procedure) {
  IniFile ini;
  if (!IniFile::Load(file, &ini).ok()) return;
  // normalGeometry() is the rectangle the window returns to; it is only kept
  // for top-level windows that have been shown.
  QRect normal = window.normalGeometry();
  if (!normal.isValid()) normal = window.geometry();
  // From the client rectangle to the frame's position.
  normal.moveTopLeft(normal.topLeft() - (window.geometry().topLeft() - window.pos()));
  const bool minimized = window.isMinimized();
  WritePosition(ini, procedure, ToRect(normal), window.isMaximized(), minimized);
  if (!minimized) ini.Save(file);
}

}  // namespace vtsk
