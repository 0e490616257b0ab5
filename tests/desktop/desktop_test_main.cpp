// The desktop tests run inside desktop-session: a real X server, window
// manager, tray and session bus. Qt parts (clipboard, D-Bus) need the
// application object, made here once.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
