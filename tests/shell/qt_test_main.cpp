// The main of window tests: an offscreen QApplication with a private
// runtime folder, then every test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <string>

#include "tests/temp_folder.h"

int main(int argc, char** argv) {
  vtsk::test_support::TempFolder runtime;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
