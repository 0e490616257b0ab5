/*
 * Checks that SavePosition writes a window's place and size under a named section of an INI-style
 * file and RestorePosition puts them back on another window. A minimised window writes nothing,
 * and a missing section leaves the geometry unchanged.
 */
#include "shell/form/window_position.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <fstream>
#include <sstream>

#include "tests/temp_folder.h"

namespace vtsk {
namespace {

// A file that was never written reads as an empty string, which the second test compares against.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WindowPosition, AWindowAtTheScreensCornerComesBackThere) {
  test_support::TempFolder folder;
  const std::string file = folder / "POSITION.INI";
  {
    QWidget window;
    window.move(0, 0);
    window.resize(300, 200);
    window.show();
    SavePosition(window, file, "ViewLog");
  }
  EXPECT_NE(Read(file).find("XPosit=0"), std::string::npos) << Read(file);
  QWidget again;
  again.setGeometry(50, 60, 100, 100);
  RestorePosition(again, file, "ViewLog", true);
  again.show();
  EXPECT_EQ(again.pos(), QPoint(0, 0));
  EXPECT_EQ(again.size(), QSize(300, 200));
}

TEST(WindowPosition, AMinimisedWindowSavesNothingAndAMissingSectionChangesNothing) {
  test_support::TempFolder folder;
  const std::string file = folder / "POSITION.INI";
  QWidget window;
  window.setGeometry(10, 20, 300, 200);
  window.showMinimized();
  SavePosition(window, file, "ViewLog");
  EXPECT_EQ(Read(file), "");
  RestorePosition(window, file, "ViewLog", true);
  EXPECT_EQ(window.geometry().topLeft(), QPoint(10, 20));
}

}  // namespace
}  // namespace vtsk
