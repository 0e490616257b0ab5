#pragma once

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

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

// A picture of `window` for people to look at, kept only when
// VTSK_TEST_PICTURES names a folder.
inline void KeepPicture(QWidget* window, const QString& name) {
  if (const char* folder = std::getenv("VTSK_TEST_PICTURES"))
    window->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

}  // namespace vtsk::test_support
