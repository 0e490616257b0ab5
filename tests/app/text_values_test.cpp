/*
 * Tests the command-line text helpers. They parse ISO dates and clock times into engine Date and
 * Time values and format them back, parse option arguments with their error messages and exit
 * codes, and phrase how far one moment is from another. Each test walks a table of cases, and
 * SCOPED_TRACE names the input of any failing case.
 */
#include "app/cli/text_values.h"

#include <gtest/gtest.h>

#include "app/cli/arguments.h"
#include "engine/calendar.h"

namespace vtsk::cli {
namespace {

TEST(ParseIsoDate, AcceptsRealDaysOnly) {
  // A fixed today makes "today" and "tomorrow" resolve to known dates, whatever the real date is.
  const Date today = DateFromCivil(2027, 12, 31);
  struct Case {
    const char* text;
    Date want;   // kInvalidDate: refused
  };
  // Only real calendar days from 1801-01-01 to 2099-12-31 are accepted. A date one day outside
  // either end, an impossible month or day, unpadded fields, another layout, trailing text or an
  // empty string is refused.
  const Case cases[] = {
      {"2027-01-04", DateFromCivil(2027, 1, 4)},
      {"2024-02-29", DateFromCivil(2024, 2, 29)},   // leap day
      {"1801-01-01", 4},                            // first valid day
      {"2099-12-31", kLastValidDate},
      {"today", today},
      {"tomorrow", today + 1},
      {"2027-02-29", kInvalidDate},   // no leap day in 2027; never rolled over
      {"2027-04-31", kInvalidDate},
      {"2027-13-01", kInvalidDate},
      {"2027-00-10", kInvalidDate},
      {"1800-12-31", kInvalidDate},
      {"2100-01-01", kInvalidDate},
      {"2027-1-4", kInvalidDate},
      {"04/01/2027", kInvalidDate},
      {"2027-01-04x", kInvalidDate},
      {"", kInvalidDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = ParseIsoDate(c.text, today);
    // value_or(kInvalidDate) folds a refused parse into the same comparison, so one table covers
    // both outcomes.
    EXPECT_EQ(got.value_or(kInvalidDate), c.want);
    if (got) {
      // Accepted ISO text must format back to itself exactly. The relative words both start with
      // 't', so they are compared with the formatted expected date instead.
      EXPECT_EQ(FormatIsoDate(*got), c.text[0] == 't' ? FormatIsoDate(c.want) : c.text);
    }
  }
}

TEST(ParseClockTime, HoursMinutesAndSeconds) {
  struct Case {
    const char* text;
    Time want;   // 0: refused
  };
  // Every accepted time is one more than its hours and minutes, so 00:00 gives 1 and stays apart
  // from 0, the refused value. Hours may have one digit but not three, minutes need two digits,
  // and 24:00, minute 60 and second 60 are refused.
  const Case cases[] = {
      {"00:00", 1},
      {"9:05", 9 * kOneHour + 5 * kOneMinute + 1},
      {"23:59", 23 * kOneHour + 59 * kOneMinute + 1},
      {"23:59:59", kTimeOfDayEnd - 99},
      {"24:00", 0},
      {"12:60", 0},
      {"12:5", 0},
      {"12:00:60", 0},
      {"123:00", 0},
      {":30", 0},
      {"noon", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseClockTime(c.text).value_or(0), c.want);
  }
  EXPECT_EQ(FormatHourMinute(9 * kOneHour + 5 * kOneMinute + 1), "09:05");
  // A time carried past midnight shows its time of day.
  EXPECT_EQ(FormatHourMinute(kOneDay + kOneHour + 1), "01:00");
}

TEST(ParseArguments, NamesTheBadArgument) {
  // "date" is long-only and takes a value named DATE in its error, "all" is a flag, and "count"
  // also answers to -n.
  const OptionSpec specs[] = {{"date", 0, "DATE", ""}, {"all", 0, "", ""}, {"count", 'n', "N", ""}};
  struct Case {
    std::vector<std::string> args;
    const char* error;   // "" when accepted
  };
  const Case cases[] = {
      {{"--date", "2027-01-01", "-n", "3", "--all", "ID"}, ""},
      {{"--date=2027-01-01", "--", "--all"}, ""},
      {{"--colour", "red"}, "unknown option --colour"},
      {{"-x"}, "unknown option -x"},
      {{"--date"}, "option --date needs a value (DATE)"},
      {{"--all=yes"}, "option --all takes no value"},
      {{"-n", "1", "--count", "2"}, "option --count given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    ParsedArgs parsed;
    const CliResult r = ParseArguments(c.args, specs, &parsed);
    EXPECT_EQ(r.error, c.error);
    // A non-empty error always goes with kExitBadInput, and an empty one with kExitOk.
    EXPECT_EQ(r.exit_code, *c.error == '\0' ? kExitOk : kExitBadInput);
  }
  ParsedArgs parsed;
  // Everything after "--" is positional, so the trailing "--all" never sets the "all" flag.
  const std::vector<std::string> args = {"--date=2027-01-01", "-n", "3", "ID", "--", "--all"};
  ASSERT_TRUE(ParseArguments(args, specs, &parsed).ok());
  EXPECT_EQ(parsed.Value("date"), "2027-01-01");
  EXPECT_EQ(parsed.Value("count"), "3");
  EXPECT_FALSE(parsed.Has("all"));
  EXPECT_EQ(parsed.positionals(), (std::vector<std::string>{"ID", "--all"}));
}

TEST(TimeLeft, LeadingUnitAndTheNextOne) {
  const Date today = DateFromCivil(2026, 12, 12);
  const Time now = 10 * kOneHour + 30 * kOneMinute + 1;   // 10:30
  struct Case {
    int days;
    int hour, minute;
    const char* want;
  };
  const Case cases[] = {
      {0, 10, 30, "now"},
      {0, 10, 34, "in 4 min"},
      {0, 13, 30, "in 3 h"},
      {0, 13, 35, "in 3 h 5 min"},
      {1, 10, 30, "in 1 day"},
      {2, 23, 59, "in 2 days 13 h"},   // minutes beyond the second unit are dropped
      {0, 8, 20, "2 h 10 min ago"},
      {-3, 10, 30, "3 days ago"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // The target time is built like the parsed times, with the same +1.
    EXPECT_EQ(TimeLeft(today, now, today + c.days, c.hour * kOneHour + c.minute * kOneMinute + 1),
              c.want);
  }
  // Seconds do not count: a moment later in the same minute is now.
  EXPECT_EQ(TimeLeft(today, now, today, now + 5900), "now");
}

TEST(FormatClockTime, SecondsOnlyWhenThereAreAny) {
  // The empty time 0 formats as an empty string.
  EXPECT_EQ(FormatClockTime(0), "");
  EXPECT_EQ(FormatClockTime(9 * kOneHour + 1), "09:00");
  EXPECT_EQ(FormatClockTime(9 * kOneHour + 5 * 100 + 1), "09:00:05");
  // Seconds survive a format-and-parse round trip: 5 * 100 + 1 is the 501 added to the hour.
  EXPECT_EQ(*ParseClockTime(FormatClockTime(9 * kOneHour + 5 * 100 + 1)), 9 * kOneHour + 501);
  EXPECT_EQ(WeekdayAbbreviation(DateFromCivil(2026, 12, 14)), "Mon");
  EXPECT_EQ(WeekdayAbbreviation(DateFromCivil(2026, 12, 13)), "Sun");
}

}  // namespace
}  // namespace vtsk::cli
