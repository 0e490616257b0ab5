// The real vantaskel binary on the private desktop: minimised into trayer,
// a click on its icon, its right-click menu, a second start, trayer gone,
// SIGTERM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <dirent.h>

#include "tests/platform/test_files.h"
// Brings Xlib: after the other headers.
#include "tests/desktop/program_screen.h"

namespace vtsk::testing {
namespace {

// trayer as started for this session (the session's marker in its
// environment), so that no other desktop's tray is touched.
pid_t SessionTrayer() {
  const char* marker = std::getenv("VTSK_DESKTOP_SESSION");
  if (marker == nullptr) return 0;
  const std::string wanted = std::string("VTSK_DESKTOP_SESSION=") + marker;
  DIR* proc = opendir("/proc");
  pid_t found = 0;
  while (dirent* e = proc ? readdir(proc) : nullptr) {
    const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
    if (pid <= 0) continue;
    std::string comm = ReadAll("/proc/" + std::string(e->d_name) + "/comm");
    if (comm != "trayer\n") continue;
    const std::string env = ReadAll("/proc/" + std::string(e->d_name) + "/environ");
    std::stringstream entries(env);
    for (std::string entry; std::getline(entries, entry, '\0');) {
      if (entry == wanted) found = pid;
    }
  }
  if (proc) closedir(proc);
  return found;
}

TEST(DesktopFrameTest, TrayClickMenuSecondStartTrayGoneAndSigterm) {
  Screen x;
  ASSERT_NE(x.d(), nullptr);
  TempFolder tmp;
  setenv("VANTASKEL_HOME", (tmp / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
  for (const char* key : {"StartUpMinimized", "LogEvents"}) {
    const pid_t config = Spawn({VTSK_CLI_PATH, "config", key, "1"});
    ASSERT_EQ(WaitExit(config, 30), 0) << key;
  }

  const pid_t pid = Spawn({VANTASKEL_PATH});
  ASSERT_GT(pid, 0);
  // Started minimised: into the tray, no frame on the screen.
  Window icon = kNoWindow;
  ASSERT_TRUE(WaitUntil([&] { return (icon = x.TrayIconOf(pid)) != kNoWindow; }, 20))
      << "no icon docked in trayer";
  EXPECT_EQ(x.FrameOf(pid, "Vantaskel"), kNoWindow);

  // A left click restores the frame and makes it active.
  x.Click(icon, 1);
  Window frame = kNoWindow;
  ASSERT_TRUE(WaitUntil([&] { return (frame = x.FrameOf(pid, "Vantaskel")) != kNoWindow; }, 10));
  EXPECT_TRUE(WaitUntil([&] { return x.Active() == frame; }, 5));
  EXPECT_TRUE(WaitUntil([&] { return x.TrayIconOf(pid) == kNoWindow; }, 5)) << "icon stays in the tray";

  // Minimising sends it back to the tray; a right click opens the menu.
  x.Iconify(frame);
  ASSERT_TRUE(WaitUntil([&] { return (icon = x.TrayIconOf(pid)) != kNoWindow; }, 10));
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") == kNoWindow; }, 5));
  x.Click(icon, 3);
  EXPECT_TRUE(WaitUntil([&] { return x.HasPopup(pid); }, 5)) << "no popup menu";
  // A click beside the menu closes it.
  x.ClickAt(40, 700, 1);
  EXPECT_TRUE(WaitUntil([&] { return !x.HasPopup(pid); }, 5));

  // A second start on the same folder raises the running frame and ends.
  const pid_t second = Spawn({VANTASKEL_PATH});
  EXPECT_EQ(WaitExit(second, 20), 0);
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") != kNoWindow; }, 10))
      << "the running frame was not raised";

  // Back to the tray; then the tray host goes away: the frame comes back.
  frame = x.FrameOf(pid, "Vantaskel");
  x.Iconify(frame);
  ASSERT_TRUE(WaitUntil([&] { return x.TrayIconOf(pid) != kNoWindow; }, 10));
  const pid_t trayer = SessionTrayer();
  ASSERT_GT(trayer, 0);
  kill(trayer, SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") != kNoWindow; }, 10))
      << "the frame stayed hidden without a tray";

  // For people to look at, outside the repository.
  const pid_t shot = Spawn({SCREEN_SHOT_PATH, "/tmp/vantaskel-frame.png"});
  WaitExit(shot, 10);

  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExit(pid, 15), 0);
  const std::string log = ReadAll(tmp / "data/VTSKEvnt.LOG");
  EXPECT_NE(log.find("Started"), std::string::npos) << log;
  EXPECT_NE(log.find("Exit Vantaskel"), std::string::npos) << log;
  unsetenv("VANTASKEL_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

// The moment `seconds` from now as vtsk add takes it: {"YYYY-MM-DD", "HH:MM:SS"}.
std::pair<std::string, std::string> LocalMomentIn(int seconds) {
  const std::time_t t = std::time(nullptr) + seconds;
  std::tm local{};
  localtime_r(&t, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  return {date, time};
}

TEST(DesktopFrameTest, ATaskDueWhileInTheTrayOpensItsReminderAndANotification) {
  Screen x;
  ASSERT_NE(x.d(), nullptr);
  TempFolder tmp;
  setenv("VANTASKEL_HOME", (tmp / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
  // A notification server on the session's private bus, recording each call.
  const std::string calls = tmp / "notifications.txt";
  const pid_t server = Spawn({DBUS_TEST_SERVICE_PATH, calls, "org.freedesktop.Notifications",
                              "/org/freedesktop/Notifications"});
  ASSERT_GT(server, 0);
  struct Stop {
    pid_t pid;
    ~Stop() {
      kill(pid, SIGTERM);
      WaitExit(pid, 5);
    }
  } stop_server{server};
  const pid_t config = Spawn({VTSK_CLI_PATH, "config", "StartUpMinimized", "1"});
  ASSERT_EQ(WaitExit(config, 30), 0);
  const auto [date, time] = LocalMomentIn(8);
  const pid_t add = Spawn({VTSK_CLI_PATH, "add", "--description", "Tea is ready", "--type",
                           "message", "--message", "Take the tea out", "--rule", "once",
                           "--date", date, "--time", time, "--quiet"});
  ASSERT_EQ(WaitExit(add, 30), 0);

  const pid_t pid = Spawn({VANTASKEL_PATH});
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntil([&] { return x.TrayIconOf(pid) != kNoWindow; }, 20))
      << "no icon docked in trayer";
  EXPECT_EQ(x.FrameOf(pid, "Vantaskel"), kNoWindow);
  // The reminder comes up on its own; the frame, which the ordinary
  // reminder belongs to, comes out of the tray with it.
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Tea is ready") != kNoWindow; }, 30))
      << "no reminder window";
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Vantaskel") != kNoWindow; }, 5));
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::string text = ReadAll(calls);
        return text.find("org.freedesktop.Notifications.Notify") != std::string::npos &&
               text.find("Tea is ready") != std::string::npos;
      },
      10))
      << ReadAll(calls);

  const pid_t shot = Spawn({SCREEN_SHOT_PATH, "/tmp/vantaskel-reminder.png"});
  WaitExit(shot, 10);
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExit(pid, 15), 0);
  unsetenv("VANTASKEL_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vtsk::testing
