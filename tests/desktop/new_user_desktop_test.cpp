// A new user's first task, driven from the keyboard as a person would: the
// real vantaskel binary on a fresh data folder, View Schedule, Add, the
// editor, OK, the row in the store, the reminder when the task falls due,
// SIGTERM.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "tests/platform/test_files.h"
// Brings Xlib: after the other headers.
#include "tests/desktop/program_screen.h"

namespace vtsk::testing {
namespace {

// What `vtsk list` prints for the data folder in VANTASKEL_HOME; the
// store is only read.
std::string ListedTasks(const std::string& options = "") {
  std::string text;
  FILE* out = popen((std::string(VTSK_CLI_PATH) + " list" + options + " 2>&1").c_str(), "r");
  if (out == nullptr) return text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  pclose(out);
  return text;
}

// The local clock time `seconds` from now as typed into the editor.
std::string LocalTimeIn(int seconds) {
  const std::time_t t = std::time(nullptr) + seconds;
  std::tm local{};
  localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// Seconds left in the local day.
int SecondsToMidnight() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return 86400 - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

TEST(NewUserDesktopTest, AddsATaskThroughTheEditorAndSeesItsReminder) {
  // The new task keeps the editor's date (today): it must fall due today.
  if (SecondsToMidnight() < 90) GTEST_SKIP() << "too close to midnight for a task due today";
  Screen x;
  ASSERT_NE(x.d(), nullptr);
  TempFolder tmp;
  setenv("VANTASKEL_HOME", (tmp / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp / "config").c_str(), 1);
  const pid_t config = Spawn({VTSK_CLI_PATH, "config", "LogEvents", "1"});
  ASSERT_EQ(WaitExit(config, 30), 0);

  const pid_t pid = Spawn({VANTASKEL_PATH});
  ASSERT_GT(pid, 0);
  struct Stop {
    pid_t pid;
    bool stopped = false;
    ~Stop() {
      if (stopped) return;
      kill(pid, SIGTERM);
      WaitExit(pid, 15);
    }
  } stop{pid};

  // The frame comes up; the keyboard goes to it.
  Window frame = kNoWindow;
  ASSERT_TRUE(WaitUntil([&] { return (frame = x.FrameOf(pid, "Vantaskel")) != kNoWindow; }, 20))
      << "no frame";
  if (!WaitUntil([&] { return x.Active() == frame; }, 5)) x.Click(frame, 1);
  ASSERT_TRUE(WaitUntil([&] { return x.Active() == frame; }, 5)) << "the frame is not active";

  // Browse > View Schedule, by its access keys.
  Window browser = kNoWindow;
  ASSERT_TRUE(WaitUntil(
      [&] {
        x.Chord(XK_Alt_L, XK_b);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.Key(XK_v);
        return WaitUntil(
            [&] { return (browser = x.FrameOf(pid, "View Schedule")) != kNoWindow; }, 5);
      },
      15))
      << "View Schedule did not open";
  ASSERT_TRUE(WaitUntil([&] { return x.Active() == browser; }, 5));

  // "&Add" opens the editor on a new task.
  x.Chord(XK_Alt_L, XK_a);
  Window editor = kNoWindow;
  ASSERT_TRUE(WaitUntil(
      [&] { return (editor = x.FrameOf(pid, "Adding a Schedule Task")) != kNoWindow; }, 10))
      << "the editor did not open";
  ASSERT_TRUE(WaitUntil([&] { return x.Active() == editor; }, 5));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));   // let it take the keyboard

  // Task page: the description, then back over the category into the task
  // type group, which Shift+Tab enters at its last button, "None". Space
  // checks it; the arrows then move the check: up twice to "Display Message".
  const std::string description = "Walk the dog";
  x.Chord(XK_Alt_L, XK_d);
  x.Type(description);
  x.Chord(XK_Shift_L, XK_Tab);
  x.Chord(XK_Shift_L, XK_Tab);
  x.Key(XK_space);
  x.Key(XK_Up);
  x.Key(XK_Up);

  // When page: over the next date (today) and its "..." button to the
  // time, typed with seconds.
  x.Chord(XK_Alt_L, XK_w);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  x.Chord(XK_Alt_L, XK_n);
  x.Key(XK_Tab);
  x.Key(XK_Tab);
  x.Type(LocalTimeIn(12));
  x.Chord(XK_Alt_L, XK_o);
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, "Adding a Schedule Task") == kNoWindow; }, 10))
      << "the editor stayed open";

  // The task is stored as typed, a Display Message task, and the browser
  // stays open.
  std::string stored;
  EXPECT_TRUE(WaitUntil(
      [&] {
        stored = ListedTasks(" --json");
        return stored.find("\"description\":\"" + description + "\"") != std::string::npos;
      },
      10))
      << stored;
  EXPECT_NE(stored.find("\"type\":\"message\""), std::string::npos) << stored;
  EXPECT_NE(x.FrameOf(pid, "View Schedule"), kNoWindow);
  const pid_t shot = Spawn({SCREEN_SHOT_PATH, "/tmp/vantaskel-new-task.png"});
  WaitExit(shot, 10);

  // It falls due: its reminder, titled with its description, maps.
  EXPECT_TRUE(WaitUntil([&] { return x.FrameOf(pid, description) != kNoWindow; }, 25))
      << "no reminder window";
  const pid_t reminder_shot = Spawn({SCREEN_SHOT_PATH, "/tmp/vantaskel-new-task-reminder.png"});
  WaitExit(reminder_shot, 10);

  kill(pid, SIGTERM);
  EXPECT_EQ(WaitExit(pid, 15), 0);
  stop.stopped = true;
  const std::string log = ReadAll(tmp / "data/VTSKEvnt.LOG");
  EXPECT_NE(log.find("Exit Vantaskel"), std::string::npos) << log;
  unsetenv("VANTASKEL_HOME");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vtsk::testing
