#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace vtsk {

// The program's own top-level windows (lists, forms, reminders), which the
// frame's "&Window" menu arranges and the frame closes when it closes. A
// window leaves the registry when it is destroyed.
class WindowRegistry {
 public:
  void Add(QWidget* window);
  // The registered windows still alive, in the order they were added.
  std::vector<QWidget*> Windows() const;

  // "T&ile": the visible windows side by side in a grid over `area`.
  void Tile(const QRect& area) const;
  // "&Cascade": each window a step right of and below the one before.
  void Cascade(const QRect& area) const;
  // "&Arrange Icons": every window restored from the minimised state and raised.
  void ArrangeIcons() const;
  // Closes every window (the program is closing).
  void CloseAll() const;

 private:
  std::vector<QPointer<QWidget>> windows_;
};

// Where tiling puts window `index` of `count` in `area`: columns first,
// as square a grid as fits.
QRect TileCell(const QRect& area, int index, int count);

}  // namespace vtsk
