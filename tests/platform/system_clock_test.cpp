// Runs with TZ=Europe/London (set by ctest) so the day of a DST change is known.
#include "platform/linux/system_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vtsk {
namespace {

// Day 0 is 28 December 1800 and day 4 is 1 January 1801, with each later date counted on from
// there. For example, 1 January 1802 is 4 + 365 = 369.
TEST(SystemClockTest, CivilDatesMapToStandardDayNumbers) {
  struct Case {
    int y, m, d;
    Date date;
  } cases[] = {
      {1801, 1, 1, 4},       {1800, 12, 28, 0},     {1801, 1, 7, 10},
      {1802, 1, 1, 369},     {2099, 12, 31, 109211}, {2000, 3, 1, 72747},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CivilToStandardDate(c.y, c.m, c.d), c.date) << c.y << "-" << c.m << "-" << c.d;
  }
  // Weekday = date % 7 with 0 Sunday: 1 January 2026 is a Thursday.
  EXPECT_EQ(CivilToStandardDate(2026, 1, 1) % 7, 4);
}

// The time value is in hundredths of a second plus one, so 00:00:00.00 is 1. Before the change,
// 00:59:59 and 990000000 ns give (3599 × 100 + 99) + 1 = 360000. At the change, the clock jumps
// straight to 02:00.
TEST(SystemClockTest, WallClockFollowsTheSpringChangeInLondon) {
  ASSERT_STREQ(std::getenv("TZ"), "Europe/London");
  // The expectations depend on the Europe/London rules, so the test is skipped rather than failed
  // when that zone file is absent.
  if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/London")) {
    GTEST_SKIP() << "the time zone database (package tzdata) is not installed";
  }
  // 29 March 2026, 01:00 UTC: clocks go from 01:00 GMT to 02:00 BST.
  const std::time_t change = 1774746000;
  const Date day = CivilToStandardDate(2026, 3, 29);

  LocalDateTime before = ToLocalDateTime(change - 1, 990000000);
  EXPECT_EQ(before.date, day);
  EXPECT_EQ(before.time, (59 * 60 + 59) * 100 + 99 + 1);  // 00:59:59.99

  LocalDateTime after = ToLocalDateTime(change, 0);
  EXPECT_EQ(after.date, day);
  EXPECT_EQ(after.time, 2 * 3600 * 100 + 1);  // 02:00:00.00

  // And back in October: 25 October 2026, 01:00 UTC is 01:00 GMT again,
  // one hour after 01:00 BST.
  const std::time_t autumn = 1792890000;
  // One hour before the autumn change and the change itself both read 01:00 local time, so the
  // repeated hour is reported twice rather than skipped.
  EXPECT_EQ(ToLocalDateTime(autumn - 3600, 0).time, 1 * 3600 * 100 + 1);
  EXPECT_EQ(ToLocalDateTime(autumn, 0).time, 1 * 3600 * 100 + 1);
}

TEST(SystemClockTest, MidnightAndTheLastHundredth) {
  const std::time_t midnight_utc_winter = 1767225600;  // 2026-01-01 00:00:00 GMT
  LocalDateTime t = ToLocalDateTime(midnight_utc_winter, 0);
  EXPECT_EQ(t.date, CivilToStandardDate(2026, 1, 1));
  // Midnight reads 1, not 0, because the time value is one-based.
  EXPECT_EQ(t.time, 1);
  LocalDateTime last = ToLocalDateTime(midnight_utc_winter - 1, 999999999);
  EXPECT_EQ(last.date, CivilToStandardDate(2025, 12, 31));
  // 999999999 ns truncates to 99 hundredths, so the last instant of a day maps to kTimeOfDayEnd on
  // the previous date.
  EXPECT_EQ(last.time, kTimeOfDayEnd);
}

TEST(SystemClockTest, NowIsAValidStandardTimeAndPauseWaits) {
  SystemClock clock;
  Date today = clock.Today();
  EXPECT_GE(today, CivilToStandardDate(2024, 1, 1));
  EXPECT_LE(today, kLastValidDate);
  Time now = clock.Now();
  EXPECT_GE(now, 1);
  EXPECT_LE(now, kTimeOfDayEnd);
  timespec a{}, b{};
  clock_gettime(CLOCK_MONOTONIC, &a);
  clock.Pause(5);
  clock_gettime(CLOCK_MONOTONIC, &b);
  // Pause(5) must take at least 50 ms, so each unit of its argument lasts at least ten
  // milliseconds. Elapsed time is measured on the monotonic clock, so wall-clock changes cannot
  // skew it.
  long elapsed_ms = (b.tv_sec - a.tv_sec) * 1000 + (b.tv_nsec - a.tv_nsec) / 1000000;
  EXPECT_GE(elapsed_ms, 50);
}

}  // namespace
}  // namespace vtsk
