/*
 * Checks that the autostart entry is a desktop file whose place follows from the config folder,
 * that SetAutostart writes and removes it, and that Exec paths are quoted only when they need it.
 */
#include "app/program/autostart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/temp_folder.h"

namespace vtsk {
namespace {

using testing::HasSubstr;

TEST(AutostartTest, SwitchedOnAndOffInTheXdgAutostartFolder) {
  test_support::TempFolder folder;
  Paths paths;
  paths.config_folder = folder / "config/vantaskel";
  paths.data_folder = folder / "data";
  // The entry goes in an autostart folder beside the config folder, under the config folder's
  // parent: config/vantaskel gives config/autostart/vantaskel.desktop.
  EXPECT_EQ(AutostartEntryPath(paths), folder / "config/autostart/vantaskel.desktop");
  EXPECT_FALSE(AutostartIsOn(paths));

  ASSERT_TRUE(SetAutostart(paths, "/opt/my apps/vantaskel", true).ok());
  EXPECT_TRUE(AutostartIsOn(paths));
  std::ifstream in(AutostartEntryPath(paths));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_THAT(text.str(), HasSubstr("[Desktop Entry]\nType=Application\n"));
  // A path with a space is wrapped in double quotes.
  EXPECT_THAT(text.str(), HasSubstr("Exec=\"/opt/my apps/vantaskel\"\n"));

  ASSERT_TRUE(SetAutostart(paths, "/usr/bin/vantaskel", false).ok());
  EXPECT_FALSE(AutostartIsOn(paths));
  // Switching off when no entry exists still succeeds.
  EXPECT_TRUE(SetAutostart(paths, "/usr/bin/vantaskel", false).ok()) << "already off";
}

TEST(AutostartTest, ExecQuoting) {
  EXPECT_THAT(AutostartEntryText("/usr/bin/vantaskel"), HasSubstr("Exec=/usr/bin/vantaskel\n"));
  // A plain path stays bare; a path with "$" is quoted and the "$" is escaped with a backslash.
  EXPECT_THAT(AutostartEntryText("/home/a$b/v"), HasSubstr("Exec=\"/home/a\\$b/v\"\n"));
}

}  // namespace
}  // namespace vtsk
