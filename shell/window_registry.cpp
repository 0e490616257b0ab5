/*
 * Holds weak QPointer handles to top-level windows and arranges the live ones. Windows returns the
 * survivors in the order they were added. Tile, Cascade, ArrangeIcons and CloseAll each walk that
 * snapshot, so a destroyed window is never touched. TileCell gives Tile one grid cell per shown
 * window.
 */
#include "shell/window_registry.h"

#include <cmath>

namespace vtsk {

void WindowRegistry::Add(QWidget* window) {
  // Dead handles are pruned only here, so the vector holds no more than the live windows plus
  // those destroyed since the last Add.
  std::erase_if(windows_, [](const QPointer<QWidget>& w) { return w.isNull(); });
  windows_.emplace_back(window);
}

std::vector<QWidget*> WindowRegistry::Windows() const {
  std::vector<QWidget*> alive;
  for (const QPointer<QWidget>& w : windows_)
    if (w) alive.push_back(w.data());
  return alive;
}

QRect TileCell(const QRect& area, int index, int count) {
  if (count <= 0) return area;
  // For count 5: columns = ceil(sqrt 5) = 3 and rows = (5+2)/3 = 2, so index 4 falls in column 1,
  // row 1. Integer division of width and height can leave a few pixels unused at the right and
  // bottom. A count of zero or less returns the whole area.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int rows = (count + columns - 1) / columns;
  const int column = index % columns;
  const int row = index / columns;
  const int w = area.width() / columns;
  const int h = area.height() / rows;
  return QRect(area.left() + column * w, area.top() + row * h, w, h);
}

void WindowRegistry::Tile(const QRect& area) const {
  std::vector<QWidget*> shown;
  for (QWidget* w : Windows())
    if (w->isVisible() && !w->isMinimized()) shown.push_back(w);
  const int count = static_cast<int>(shown.size());
  for (int i = 0; i < count; ++i) {
    QWidget* w = shown[static_cast<std::size_t>(i)];
    if (w->isMaximized()) w->showNormal();
    const QRect cell = TileCell(area, i, count);
    // The frame's decoration is outside geometry(): place the frame, size the client.
    const QSize decoration = w->frameGeometry().size() - w->geometry().size();
    w->move(cell.topLeft());
    w->resize(cell.size() - decoration);
  }
}

void WindowRegistry::Cascade(const QRect& area) const {
  int step = 0;
  for (QWidget* w : Windows()) {
    if (!w->isVisible() || w->isMinimized()) continue;
    if (w->isMaximized()) w->showNormal();
    const int offset = 28 * step++;
    QPoint at = area.topLeft() + QPoint(offset, offset);
    // When this window would start within 100 pixels of the right or bottom edge, it goes back to
    // the top-left corner, and step 1 makes the next window continue one step in from there.
    if (at.x() + 100 > area.right() || at.y() + 100 > area.bottom()) {
      step = 1;
      at = area.topLeft();
    }
    w->move(at);
    w->raise();
  }
}

void WindowRegistry::ArrangeIcons() const {
  for (QWidget* w : Windows()) {
    if (w->isMinimized() || !w->isVisible()) w->showNormal();
    w->raise();
  }
}

void WindowRegistry::CloseAll() const {
  for (QWidget* w : Windows()) w->close();
}

}  // namespace vtsk
