/*
 * Tests RepeatAlarm, which replays a sound file at a fixed number of seconds while a reminder
 * window is open. TickFor drives it the way a window's one-second timer does, advancing a fake
 * clock and passing the current moment and interval to Tick each time. Tick reports when it played
 * into a FakeSound. Because the interval is passed on every tick, turning the setting on or off
 * while the window is open takes effect at once. The tests cover midnight, a clock set backwards,
 * and Next() for the moment still due.
 */
#include "engine/repeat_alarm.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_sound.h"

namespace vtsk {
namespace {

// Drives an alarm the way a window's one-second timer does, for `seconds`
// seconds, and returns the seconds (since opening) at which it played.
std::vector<int> TickFor(RepeatAlarm& alarm, FakeClock& clock, int seconds, int interval,
                     FakeSound& sound) {
  std::vector<int> played_at;
  for (int s = 1; s <= seconds; ++s) {
    // Time units are hundredths of a second, so each pass is one second, and s counts seconds
    // since the alarm was made.
    clock.Advance(100);
    if (alarm.Tick(CurrentMoment(clock), interval, sound)) played_at.push_back(s);
  }
  return played_at;
}

TEST(RepeatAlarm, RepeatsEveryIntervalOnlyWithAFileAndAnInterval) {
  struct Case {
    const char* file;
    int interval;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"/sounds/gong.wav", 30, {30, 60, 90}},
      {"BEEP", 45, {45, 90}},
      {"/sounds/gong.wav", 0, {}},
      {"", 30, {}},
      {"   ", 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " every " << c.interval);
    FakeClock clock(MakeDate(3, 1, 2024), 9 * kOneHour + 1);
    RepeatAlarm alarm(c.file, c.interval, CurrentMoment(clock));
    FakeSound sound;
    EXPECT_EQ(TickFor(alarm, clock, 100, c.interval, sound), c.want);
    EXPECT_EQ(sound.played.size(), c.want.size());
    if (!c.want.empty()) {
      EXPECT_EQ(sound.played.front(), c.file);
    }
  }
}

TEST(RepeatAlarm, KeepsItsSpacingAcrossMidnight) {
  FakeClock clock(MakeDate(3, 1, 2024), kOneDay - 50 * 100);   // 23:59:10
  RepeatAlarm alarm("/sounds/gong.wav", 30, CurrentMoment(clock));
  FakeSound sound;
  EXPECT_EQ(TickFor(alarm, clock, 100, 30, sound), (std::vector<int>{30, 60, 90}));
  // After 23:59:10 plus 90 seconds, the next repeat is 00:01:10 on the following day.
  EXPECT_EQ(alarm.Next()->date, MakeDate(3, 2, 2024));
}

TEST(RepeatAlarm, FollowsTheSettingWhileTheWindowIsOpen) {
  // Opened with repeats off; switched on at second 10, every 20 seconds;
  // switched off again at second 60.
  FakeClock clock(MakeDate(3, 1, 2024), 9 * kOneHour + 1);
  RepeatAlarm alarm("/sounds/gong.wav", 0, CurrentMoment(clock));
  FakeSound sound;
  EXPECT_TRUE(TickFor(alarm, clock, 10, 0, sound).empty());
  // The returned seconds count from the start of this call, so 21 and 41 are 31 and 51 seconds
  // after opening.
  EXPECT_EQ(TickFor(alarm, clock, 50, 20, sound), (std::vector<int>{21, 41}));   // 31 s, 51 s
  EXPECT_TRUE(TickFor(alarm, clock, 60, 0, sound).empty());
  // With the interval back at 0, no repeat is left pending.
  EXPECT_FALSE(alarm.Next().has_value());
}

TEST(RepeatAlarm, AClockSetBackDoesNotSilenceIt) {
  FakeClock clock(MakeDate(3, 1, 2024), 9 * kOneHour + 1);
  RepeatAlarm alarm("/sounds/gong.wav", 30, CurrentMoment(clock));
  FakeSound sound;
  clock.Set(MakeDate(3, 1, 2024), 8 * kOneHour + 1);   // an hour back
  // The alarm was due at 09:00:30. After the clock goes back to 08:00 it still plays within the
  // minute, at second 31, rather than waiting an hour.
  EXPECT_EQ(TickFor(alarm, clock, 60, 30, sound), (std::vector<int>{31}));
}

}  // namespace
}  // namespace vtsk
