/*
 * Runs ReadEditorTime over a table of AM/PM, 24-hour, blank and invalid texts with the classic
 * locale, and checks one value formatted back by ShowEditorTime.
 */
#include "tasks/ui/time_entry.h"

#include <gtest/gtest.h>

#include "engine/calendar.h"

namespace vtsk {
namespace {

TEST(TimeEntryTest, ReadsTheAmPmFormAndThe24HourClock) {
  // Seconds count 100 units each, so 17:05:09 adds 900. "0:00" gives 1 and a blank gives 0, and
  // both read as valid.
  const struct {
    const char* text;
    bool ok;
    Time time;
  } cases[] = {
      {"5:05PM", true, 17 * kOneHour + 5 * kOneMinute + 1},
      {"5:05 pm", true, 17 * kOneHour + 5 * kOneMinute + 1},
      {"17:05", true, 17 * kOneHour + 5 * kOneMinute + 1},
      {"1705", true, 17 * kOneHour + 5 * kOneMinute + 1},
      {"17:05:09", true, 17 * kOneHour + 5 * kOneMinute + 9 * 100 + 1},
      {"0:00", true, 1},
      {"", true, 0},
      {"24:00", false, 0},
      {"noon", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Time time = 0;
    EXPECT_EQ(ReadEditorTime(c.text, TimeLocale::Classic(), &time).ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(time, c.time);
    }
  }
  EXPECT_EQ(ShowEditorTime(17 * kOneHour + 5 * kOneMinute + 1, TimeLocale::Classic()), "5:05PM");
}

}  // namespace
}  // namespace vtsk
