// The automation seams on a session they cannot reach: a Wayland session
// without X11, and a machine without any sound device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/linux/canberra_sound.h"
#include "platform/linux/posix_processes.h"
#include "platform/linux/x11_windows.h"
#include "platform/linux/xtest_keyboard.h"
#include "tests/platform/test_files.h"

namespace vtsk {
namespace {

// Records each variable's prior value before changing it and restores the values in reverse order
// on destruction, so a name set twice still ends with its original value. A null value unsets the
// variable.
class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // name keeps the caller's pointer, so it must outlive this object; the string literals used
    // here do. had tells an empty value apart from an unset variable.
    saved_.push_back({name, old ? old : "", old != nullptr});
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      it->had ? setenv(it->name, it->value.c_str(), 1) : unsetenv(it->name);
    }
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool had;
  };
  std::vector<Saved> saved_;
};

// Clearing DISPLAY and setting WAYLAND_DISPLAY leaves the X11-based classes without a display they
// can use. Each refusal must show in the returned result and also write a log line.
TEST(NoDisplayTest, WaylandWithoutX11IsReportedNotSilentlyIgnored) {
  ScopedEnvironment env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", "wayland-0");
  std::vector<std::string> log;
  auto sink = [&](const std::string& line) { log.push_back(line); };
  X11Windows windows(sink);
  XTestKeyboard keyboard(sink);

  std::string why;
  EXPECT_FALSE(windows.Available(&why));
  EXPECT_NE(why.find("Wayland"), std::string::npos) << why;

  // One log line per refused step.
  EXPECT_TRUE(windows.List().empty());
  EXPECT_EQ(windows.Foreground(), 0u);
  windows.Focus(42);
  EXPECT_EQ(windows.RequestClose(42).code(), ErrorCode::kOther);
  PlaybackEntry key{0x41, 0};
  Status played = keyboard.Play({&key, 1});
  EXPECT_EQ(played.code(), ErrorCode::kOther);
  EXPECT_NE(played.text().find("Wayland"), std::string::npos) << played.text();
  // The five lines come from List, Foreground, Focus, RequestClose and Play. The queries below are
  // checked only for their results, after the count.
  ASSERT_EQ(log.size(), 5u);
  for (const std::string& line : log) EXPECT_NE(line.find("refused"), std::string::npos) << line;

  EXPECT_EQ(keyboard.KeyForCharacter(U'a'), std::nullopt);
  EXPECT_FALSE(keyboard.CapsLockOn());
}

TEST(NoDisplayTest, AWindowModeThatCannotBeAppliedIsSaid) {
  ScopedEnvironment env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", "wayland-0");
  std::vector<std::string> log;
  PosixProcesses processes([&](const std::string& line) { log.push_back(line); });
  // The aggregate fields are the command line, folder, priority and show mode. Only the show mode
  // differs between the two requests.
  StartRequest normal{"true", "", ProcessPriority::kNormal, ShowMode::kNormal};
  StartRequest minimised{"true", "", ProcessPriority::kNormal, ShowMode::kMinimised};

  // The program still starts; only the mode is refused, in one line.
  for (const StartRequest& r : {normal, minimised}) {
    ProcessHandle h = 0;
    ASSERT_TRUE(processes.Start(r, &h).ok());
    testing::WaitUntil([&] { return processes.Poll(h).state == ProcessState::kExited; });
    processes.Release(h);
  }
  ASSERT_TRUE(processes.StartDetached("true", ShowMode::kMaximised).ok());
  // Two lines are expected: one from the minimised Start and one from the maximised StartDetached.
  // The normal mode asks for nothing, so it logs nothing.
  ASSERT_EQ(log.size(), 2u);
  for (const std::string& line : log) {
    EXPECT_NE(line.find("refused: Wayland"), std::string::npos) << line;
  }
}

TEST(NoDisplayTest, SoundWithoutADeviceNeitherBlocksNorCrashes) {
  testing::TempFolder tmp;
  // The ALSA configuration points the default device at a card number the test expects to be
  // absent, and tone.wav is not a real WAV file. Playback therefore has no device and no valid
  // data.
  testing::WriteFile(tmp / "alsa.conf", "pcm.!default { type hw card 97 }\n");
  testing::WriteFile(tmp / "tone.wav", "RIFF....WAVEfmt not really\n");
  ScopedEnvironment env;
  env.Set("CANBERRA_DRIVER", "alsa");  // no sound server is ever started
  env.Set("ALSA_CONFIG_PATH", ("/usr/share/alsa/alsa.conf:" + tmp / "alsa.conf").c_str());
  std::vector<std::string> log;
  {
    // Closing this scope destroys the sound object before the log is read, so destruction without
    // a device is covered too.
    CanberraSound sound([&](const std::string& line) { log.push_back(line); });
    sound.PlayFile(tmp / "tone.wav");
    sound.PlayFile(tmp / "missing.wav");
    sound.PlayFile("");
    sound.Beep();
  }
  // Every call returned; the unplayable file is named in the log.
  ASSERT_FALSE(log.empty());
  // Only the first line is checked. The missing file, the empty name and Beep may or may not add
  // lines.
  EXPECT_NE(log[0].find("tone.wav"), std::string::npos) << log[0];
}

}  // namespace
}  // namespace vtsk
