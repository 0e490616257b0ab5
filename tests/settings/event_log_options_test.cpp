/*
 * Checks that a FileEventLog built from EventLogOptions reads LogEvents and DateFormat from the
 * Settings object at each event rather than at construction. An event logged while logging is off
 * leaves no file, and after both settings change, the next event is written in the new format. The
 * log writes into a fresh folder made with mkdtemp, which is read back in binary and removed at
 * the end.
 */
#include "settings/event_log_options.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/calendar.h"
#include "platform/fake/fake_clock.h"

namespace vtsk {
namespace {

namespace fs = std::filesystem;

TEST(EventLogOptions, FollowsTheLiveSettings) {
  // Given the log bound to the settings, switching LogEvents on and changing
  // DateFormat take effect with the next event.
  std::string pattern = (fs::temp_directory_path() / "vtsk_elo_XXXXXX").string();
  // mkdtemp fills in the XXXXXX of the pattern in place, which is why the writable buffer of a
  // std::string is passed.
  const fs::path folder = mkdtemp(pattern.data());
  const Paths paths{folder.string(), (folder / "config").string()};
  FakeClock clock(MakeDate(3, 1, 2024), 9 * kOneHour + 1);
  const DateLocale date_locale = DateLocale::Classic();
  const TimeLocale time_locale = TimeLocale::Classic();
  Settings settings;
  FileEventLog log(EventLogOptions(settings, paths, clock, date_locale, time_locale));

  log.LogEvent("off", "History");
  EXPECT_FALSE(fs::exists(folder / "VTSKEvnt.LOG"));
  settings.Set<LogEvents>(true);
  settings.Set<DateFormat>("d6");
  log.LogEvent("on", "History");
  log.Close();

  std::ifstream in(folder / "VTSKEvnt.LOG", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "01/03/202409:00     History                       on\r\n");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vtsk
