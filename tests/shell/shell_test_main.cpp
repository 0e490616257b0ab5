// Widget tests run offscreen: no X server, no tray.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <string>

int main(int argc, char** argv) {
  // Set before QApplication is constructed, since that is when the platform plugin is chosen.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (getenv("XDG_RUNTIME_DIR") == nullptr) {
    // A per-user folder under /tmp; mkdir failing because the folder already exists is ignored.
    std::string dir = "/tmp/vtsk-shell-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Closing every window in a teardown must not make the application quit.
  QApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
