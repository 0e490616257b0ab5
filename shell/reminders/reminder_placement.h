#pragma once

#include <string_view>

class QWidget;

namespace vtsk {

// Where a window's saved place comes from and goes to, under the window's
// name ("ShowMessage" for the ordinary reminder). This one keeps nothing;
// the program hands in the one that reads and writes POSITION.INI.
class WindowPlacement {
 public:
  virtual ~WindowPlacement() = default;
  // Before the window is first shown.
  virtual void Restore(QWidget& /*window*/, std::string_view /*name*/) {}
  // While the window is closing.
  virtual void Save(const QWidget& /*window*/, std::string_view /*name*/) {}
};

}  // namespace vtsk
