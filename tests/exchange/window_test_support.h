#pragma once

#include <QApplication>
#include <QWidget>

namespace vtsk::test_support {

// The visible top-level window of type W with object name `name`, if any.
template <class W>
W* FindTopLevel(const QString& name) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() != name || !w->isVisible()) continue;
    if (auto* found = dynamic_cast<W*>(w)) return found;
  }
  return nullptr;
}

// Closes every top-level window and lets the deferred deletes run, so that
// no test sees another test's windows.
inline void CloseAllWindows() {
  for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace vtsk::test_support
