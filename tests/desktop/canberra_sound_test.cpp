/*
 * Plays sounds through CanberraSound inside the desktop session, where ALSA writes its output to a
 * capture file, and counts a capture of over 4000 bytes within 15 seconds as sound having been
 * heard. SetUp deletes any earlier capture, so only sound from the current case counts. A missing
 * or unplayable file is expected to fall back to the bell.
 */
#include "platform/linux/canberra_sound.h"

#include <cstdlib>
#include <filesystem>

#include "tests/desktop/desktop_fixture.h"

namespace vtsk {
namespace {

using testing::TempFolder;
using testing::WaitUntil;

// desktop-session points ALSA at a file sink: what is played lands in
// $VTSK_SOUND_CAPTURE as a WAV file.
class CanberraSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* capture = std::getenv("VTSK_SOUND_CAPTURE");
    ASSERT_NE(capture, nullptr) << "run inside desktop-session";
    capture_ = capture;
    std::filesystem::remove(capture_);
  }
  bool SoundArrives() {
    return WaitUntil([&] {
      std::error_code ec;
      // On error file_size returns the largest uintmax_t, which is more than 4000, so the error
      // code has to be checked as well.
      return std::filesystem::file_size(capture_, ec) > 4000 && !ec;
    }, 15);
  }
  std::string capture_;
  TempFolder tmp_;
  std::vector<std::string> log_;
  // sound_ is declared after log_, so the log it writes to already exists when it is built.
  CanberraSound sound_{[this](const std::string& line) { log_.push_back(line); }};
};

TEST_F(CanberraSoundTest, AWavFileIsPlayedIntoTheSink) {
  const std::string wav = tmp_ / "tone.wav";
  // sox writes a 0.3 second 440 Hz mono tone; the case stops if sox fails.
  ASSERT_EQ(std::system(("sox -q -n -r 22050 -c 1 -b 16 '" + wav + "' synth 0.3 sine 440").c_str()),
            0);
  sound_.PlayFile(wav);  // returns at once; playback goes on
  EXPECT_TRUE(SoundArrives());
}

TEST_F(CanberraSoundTest, AMissingFileRingsTheBellInstead) {
  sound_.PlayFile(tmp_ / "no-such-alarm.wav");
  EXPECT_TRUE(SoundArrives());
}

TEST_F(CanberraSoundTest, AnUnplayableFileRingsTheBellInstead) {
  testing::WriteFile(tmp_ / "broken.wav", "this is not a sound\n");
  sound_.PlayFile(tmp_ / "broken.wav");
  EXPECT_TRUE(SoundArrives());
}

TEST_F(CanberraSoundTest, BeepRingsTheBell) {
  sound_.Beep();
  EXPECT_TRUE(SoundArrives());
}

}  // namespace
}  // namespace vtsk
