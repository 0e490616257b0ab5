/*
 * Tests the numbered date and time picture forms. FormatDatePicture and FormatTimePicture write a
 * Date or Time as the text of one form under a locale, and ParseDatePicture and ParseTimePicture
 * read that text back. The round-trip tests pass each code's own output to the parser, so every
 * form must be readable again. Hand-built locales keep the locale-dependent forms from depending
 * on the machine. DateCodeOfPicture, TimeCodeOfPicture and FormatDate check how a picture string
 * such as "d3" or "@t7" picks a code. A zero Date or Time writes as empty text, and empty text
 * reads back as zero.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "engine/calendar.h"
#include "engine/date_picture.h"
#include "engine/time_picture.h"

namespace vtsk {
namespace {

// The sample date for most cases; case 18 shows it falls on a Saturday, so the weekday forms are
// checked too.
const Date kHalloween1959 = DateFromCivil(1959, 10, 31);

// A hand-made locale, so the locale forms are tested without depending on
// which locales the machine has.
DateLocale German() {
  DateLocale l = DateLocale::Classic();
  // Month names index from January at 0, so month_names[9] is October, as the C-locale test below
  // relies on.
  l.month_names = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                   "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  l.month_abbreviations = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                           "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  l.day_names = {"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                 "Donnerstag", "Freitag", "Samstag"};
  // Code 17 follows the locale's short pattern, which is why it gives "31.10.1959" under this
  // locale and "10/31/59" under Classic.
  l.short_pattern = "%d.%m.%Y";
  l.long_pattern = "%A, %-d %B %Y";
  return l;
}

TEST(DatePictureTest, FormsOfEveryCode) {
  const DateLocale c = DateLocale::Classic();
  const DateLocale de = German();
  // A single-digit day and month show which forms pad with a zero: codes 1 and 8 pad ("01/05/03",
  // "05 JAN 2003"), while codes 3 and 4 do not ("JAN 5,2003").
  const Date jan5 = DateFromCivil(2003, 1, 5);
  struct {
    int code;
    const DateLocale* locale;
    Date date;
    const char* want;
  } cases[] = {
      {1, &c, kHalloween1959, "10/31/59"},
      {2, &c, kHalloween1959, "10/31/1959"},
      {3, &c, kHalloween1959, "OCT 31,1959"},
      {4, &c, kHalloween1959, "October 31, 1959"},
      {5, &c, kHalloween1959, "31/10/59"},
      {6, &c, kHalloween1959, "31/10/1959"},
      {7, &c, kHalloween1959, "31 OCT 59"},
      {8, &c, kHalloween1959, "31 OCT 1959"},
      {9, &c, kHalloween1959, "59/10/31"},
      {10, &c, kHalloween1959, "1959/10/31"},
      {11, &c, kHalloween1959, "591031"},
      {12, &c, kHalloween1959, "19591031"},
      {13, &c, kHalloween1959, "1959-10-31"},
      {14, &c, kHalloween1959, "31.10.1959"},
      {15, &c, kHalloween1959, "31-OCT-1959"},
      {16, &c, kHalloween1959, "10-31-1959"},
      {17, &c, kHalloween1959, "10/31/59"},
      {18, &c, kHalloween1959, "Saturday, October 31, 1959"},
      {1, &c, jan5, "01/05/03"},
      {3, &c, jan5, "JAN 5,2003"},
      {4, &c, jan5, "January 5, 2003"},
      {8, &c, jan5, "05 JAN 2003"},
      // The fixed forms stay English whatever the locale.
      {3, &de, kHalloween1959, "OCT 31,1959"},
      {17, &de, kHalloween1959, "31.10.1959"},
      {18, &de, kHalloween1959, "Samstag, 31 Oktober 1959"},
      {2, &c, 0, ""},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(FormatDatePicture(t.date, t.code, *t.locale), t.want)
        << "d" << t.code;
  }
}

TEST(DatePictureTest, EveryCodeReadsBackItsOwnText) {
  const DateLocale locales[] = {DateLocale::Classic(), German(),
                                LoadDateLocale("C")};
  // Four-digit years: the whole range; two-digit years: the ends of the
  // 100-year window (1969-2068 by default).
  const Date full[] = {kFirstValidDate, kLastValidDate, kHalloween1959,
                       DateFromCivil(2000, 2, 29), DateFromCivil(1900, 3, 1)};
  const Date window[] = {DateFromCivil(1969, 1, 1), DateFromCivil(2068, 12, 31),
                         DateFromCivil(2000, 2, 29)};
  for (const DateLocale& locale : locales) {
    for (int code = kFirstDateCode; code <= kLastDateCode; ++code) {
      // Writing the sample date first shows whether this code prints a four-digit year: if "1959"
      // is missing, the form keeps only two digits.
      const std::string sample = FormatDatePicture(kHalloween1959, code, locale);
      const bool two_digit = sample.find("1959") == std::string::npos;
      // Two-digit forms can only come back correctly inside the century window, so they are tried
      // on its two ends and a leap day. Four-digit forms are tried on the first and last valid
      // dates as well.
      for (Date date : two_digit ? std::span<const Date>(window)
                                 : std::span<const Date>(full)) {
        const std::string text = FormatDatePicture(date, code, locale);
        // A value no parse can produce, so a parser that reports success without writing the date
        // is caught by the check below.
        Date back = -5;
        const Status s = ParseDatePicture(text, code, locale, &back);
        ASSERT_TRUE(s.ok()) << "d" << code << " " << text << ": " << s.text();
        EXPECT_EQ(back, date) << "d" << code << " " << text;
      }
    }
  }
}

TEST(DatePictureTest, TwoDigitYearsUseTheWindow) {
  const DateLocale c = DateLocale::Classic();
  Date date = 0;
  // With the default window of 1969 to 2068, "01" reads as 2001 and "69" reads as 1969.
  ASSERT_TRUE(ParseDatePicture("01/01/01", 1, c, &date).ok());
  EXPECT_EQ(date, DateFromCivil(2001, 1, 1));  // 1801 is not what 01 means
  ASSERT_TRUE(ParseDatePicture("01/01/69", 1, c, &date).ok());
  EXPECT_EQ(date, DateFromCivil(1969, 1, 1));
  // The optional fifth argument moves the window's first year, so with 1801 the same "01" reads as
  // 1801.
  ASSERT_TRUE(ParseDatePicture("01/01/01", 1, c, &date, 1801).ok());
  EXPECT_EQ(date, DateFromCivil(1801, 1, 1));
  // A four-digit year where two are expected is taken as written.
  ASSERT_TRUE(ParseDatePicture("1/2/1850", 1, c, &date).ok());
  EXPECT_EQ(date, DateFromCivil(1850, 1, 2));
}

TEST(DatePictureTest, LenientReading) {
  const DateLocale c = DateLocale::Classic();
  struct {
    const char* text;
    int code;
    Date want;
  } cases[] = {
      {"  oct 31,1959 ", 3, kHalloween1959},
      {"October 31,1959", 3, kHalloween1959},  // full name for an abbreviation
      {"october 31, 1959", 4, kHalloween1959},
      {"5/6/1999", 6, DateFromCivil(1999, 6, 5)},
      {"31 Oct 1959", 7, kHalloween1959},
      {"31 Oct 59", 7, DateFromCivil(2059, 10, 31)},  // the 1969-2068 window
      {"", 3, 0},
  };
  for (const auto& t : cases) {
    Date date = -5;
    const Status s = ParseDatePicture(t.text, t.code, c, &date);
    EXPECT_TRUE(s.ok()) << t.text << ": " << s.text();
    EXPECT_EQ(date, t.want) << t.text;
  }
}

TEST(DatePictureTest, BadTextIsRefusedWithTheExpectedForm) {
  const DateLocale c = DateLocale::Classic();
  struct {
    const char* text;
    int code;
    const char* message;
  } cases[] = {
      {"02/30/1999", 2, "\"02/30/1999\" is not a date in the form 10/31/1959"},
      {"13/01/1999", 2, "\"13/01/1999\" is not a date in the form 10/31/1959"},
      {"OCT 31 1959", 3, "\"OCT 31 1959\" is not a date in the form OCT 31,1959"},
      {"FOO 31,1959", 3, "\"FOO 31,1959\" is not a date in the form OCT 31,1959"},
      {"10/31/1959x", 2, "\"10/31/1959x\" is not a date in the form 10/31/1959"},
      {"5910311", 11, "\"5910311\" is not a date in the form 591031"},
      {"12/31/2100", 2,
       "\"12/31/2100\" is outside the dates the program can hold (1801 to 2099)"},
      {"1800/12/31", 10,
       "\"1800/12/31\" is outside the dates the program can hold (1801 to 2099)"},
  };
  for (const auto& t : cases) {
    Date date = 77;
    const Status s = ParseDatePicture(t.text, t.code, c, &date);
    EXPECT_FALSE(s.ok()) << t.text;
    EXPECT_EQ(s.text(), t.message);
    EXPECT_EQ(date, 77) << "a refused text leaves the date alone";
  }
}

TEST(DatePictureTest, PictureCodes) {
  // A picture may start with an optional "@", and the letter may be upper or lower case. Only
  // codes from 1 to 18 count as date codes and 1 to 8 as time codes, so d19, d0 and t9 give
  // nothing.
  EXPECT_EQ(DateCodeOfPicture("d3"), 3);
  EXPECT_EQ(DateCodeOfPicture("@D17"), 17);
  EXPECT_EQ(DateCodeOfPicture("@d18"), 18);
  EXPECT_EQ(DateCodeOfPicture("d19"), std::nullopt);
  EXPECT_EQ(DateCodeOfPicture("d0"), std::nullopt);
  EXPECT_EQ(DateCodeOfPicture("@s20"), std::nullopt);
  EXPECT_EQ(TimeCodeOfPicture("T3"), 3);
  EXPECT_EQ(TimeCodeOfPicture("@t7"), 7);
  EXPECT_EQ(TimeCodeOfPicture("t9"), std::nullopt);
  EXPECT_EQ(TimeCodeOfPicture("@n3"), std::nullopt);
}

TEST(FormatDateTest, UsesTheUsersCodeAndFallsBackToD3) {
  const DateLocale c = DateLocale::Classic();
  struct {
    const char* format;
    const char* want;
  } cases[] = {
      {"d3", "OCT 31,1959"},   {"d6", "31/10/1959"},
      {"d17", "10/31/59"},     {"d18", "Saturday, October 31, 1959"},
      {"d19", "OCT 31,1959"},  {"d0", "OCT 31,1959"},
      {"", "OCT 31,1959"},     {"xyz", "OCT 31,1959"},
      {"d 5", "31/10/59"},     {"d5x", "31/10/59"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(FormatDate(kHalloween1959, t.format, c), t.want) << t.format;
  }
  EXPECT_EQ(FormatDate(0, "d3", c), "");
}

TEST(DateLocaleTest, LoadsTheCLocaleAndFallsBackForUnknownNames) {
  const DateLocale loaded = LoadDateLocale("C");
  EXPECT_EQ(loaded.short_pattern, "%m/%d/%y");
  EXPECT_EQ(loaded.month_names[9], "October");
  // Code 18 from the loaded C locale matches Classic, which suggests the two locales agree.
  EXPECT_EQ(FormatDatePicture(kHalloween1959, 18, loaded),
            "Saturday, October 31, 1959");
  // An unknown locale name does not fail; it gives the Classic patterns.
  const DateLocale unknown = LoadDateLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(unknown.short_pattern, DateLocale::Classic().short_pattern);
  const TimeLocale time = LoadTimeLocale("C");
  EXPECT_EQ(time.long_pattern, "%H:%M:%S");
  EXPECT_EQ(time.short_pattern, "%H:%M");
}

// A second is 100 units, and a real time is one unit above its plain sum because zero means no
// time. For example, At(0, 0) is 1 and not 0.
Time At(int h, int m, int s = 0) { return h * kOneHour + m * kOneMinute + s * 100 + 1; }

// Fields in order: short pattern, long pattern, AM marker, PM marker. Codes 7 and 8 write through
// the first two.
TimeLocale Us() { return {"%-I:%M %p", "%I:%M:%S %p", "AM", "PM"}; }

TEST(TimePictureTest, FormsOfEveryCode) {
  const TimeLocale c = TimeLocale::Classic();
  const TimeLocale us = Us();
  // The extra 42 hundredths must vanish from every form, including the forms that show seconds.
  const Time t = At(17, 5, 9) + 42;  // hundredths are never shown
  struct {
    int code;
    const TimeLocale* locale;
    Time time;
    const char* want;
  } cases[] = {
      {1, &c, t, "17:05"},       {2, &c, t, "1705"},
      {3, &c, t, "5:05PM"},      {4, &c, t, "17:05:09"},
      {5, &c, t, "170509"},      {6, &c, t, "5:05:09PM"},
      {7, &c, t, "17:05"},       {8, &c, t, "17:05:09"},
      {7, &us, t, "5:05 PM"},    {8, &us, t, "05:05:09 PM"},
      {3, &c, At(0, 0), "12:00AM"}, {3, &c, At(12, 30), "12:30PM"},
      {1, &c, kOneDay + At(1, 0), "01:00"},  // the time of day of a sum
      {3, &c, 0, ""},
  };
  for (const auto& x : cases) {
    EXPECT_EQ(FormatTimePicture(x.time, x.code, *x.locale), x.want)
        << "t" << x.code;
  }
}

TEST(TimePictureTest, ShortFormDropsTheSecondsWithTheirSeparatorOrUnit) {
  struct {
    const char* time_format;
    const char* want;
  } cases[] = {
      {"%H:%M:%S", "%H:%M"},
      {"%I:%M:%S %p", "%I:%M %p"},
      {"%r", "%I:%M %p"},
      {"%T", "%H:%M"},
      {"%H.%M.%S", "%H.%M"},
      {"%H:%M:%S Uhr", "%H:%M Uhr"},
      {"%H:%M", "%H:%M"},
      // Units after the numbers: the minutes keep theirs whole, the
      // seconds' unit goes with the seconds.
      {"%H\u6642%M\u5206%S\u79D2", "%H\u6642%M\u5206"},
      {"%H\uC2DC %M\uBD84 %S\uCD08", "%H\uC2DC %M\uBD84"},
      {"%p %I\uC2DC %M\uBD84 %S\uCD08", "%p %I\uC2DC %M\uBD84"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortTimePattern(c.time_format), c.want) << c.time_format;
  }
  // The short pattern for a locale with unit characters is derived from the long one, and code 7
  // writes through it.
  const TimeLocale japanese = {ShortTimePattern("%H\u6642%M\u5206%S\u79D2"),
                               "%H\u6642%M\u5206%S\u79D2", "", ""};
  EXPECT_EQ(FormatTimePicture(At(17, 5, 9), 7, japanese),
            "17\u6642" "05\u5206");
}

TEST(TimePictureTest, EveryCodeReadsBackItsOwnText) {
  const TimeLocale locales[] = {TimeLocale::Classic(), Us(), LoadTimeLocale("C")};
  const Time times[] = {At(0, 0), At(23, 59, 59), At(12, 0), At(11, 59, 30),
                        At(9, 7, 3)};
  for (const TimeLocale& locale : locales) {
    for (int code = kFirstTimeCode; code <= kLastTimeCode; ++code) {
      // Formatting 01:02:03 shows whether this code prints seconds: only a form with seconds
      // contains a '3'.
      const bool seconds =
          FormatTimePicture(At(1, 2, 3), code, locale).find('3') !=
          std::string::npos;
      for (Time time : times) {
        const std::string text = FormatTimePicture(time, code, locale);
        Time back = -5;
        const Status s = ParseTimePicture(text, code, locale, &back);
        ASSERT_TRUE(s.ok()) << "t" << code << " " << text << ": " << s.text();
        // Forms without seconds read back to the whole minute. The expression subtracts the
        // seconds and hundredths but keeps the +1 offset, so At(11, 59, 30) becomes At(11, 59).
        const Time whole = seconds ? time : time - ((time - 1) % kOneMinute);
        EXPECT_EQ(back, whole) << "t" << code << " " << text;
      }
    }
  }
}

TEST(TimePictureTest, ReadingIsLenientButRefusesNonsense) {
  const TimeLocale c = TimeLocale::Classic();
  Time time = 0;
  // Lower-case "pm" and surrounding spaces are accepted; "12:00am" is midnight.
  ASSERT_TRUE(ParseTimePicture(" 5:05 pm ", 3, c, &time).ok());
  EXPECT_EQ(time, At(17, 5));
  ASSERT_TRUE(ParseTimePicture("12:00am", 3, c, &time).ok());
  EXPECT_EQ(time, At(0, 0));
  ASSERT_TRUE(ParseTimePicture("", 3, c, &time).ok());
  EXPECT_EQ(time, 0);
  // The bad inputs cover an hour over 12 with PM, a missing AM/PM marker, 60 minutes, and 24:00
  // under the 24-hour code 1. Each must fail and leave the output time unchanged.
  for (const char* bad : {"13:00PM", "5:05", "5:60PM", "24:00"}) {
    Time kept = 77;
    const Status s = ParseTimePicture(bad, std::string(bad) == "24:00" ? 1 : 3,
                                      c, &kept);
    EXPECT_FALSE(s.ok()) << bad;
    EXPECT_EQ(kept, 77);
  }
  Time kept = 0;
  EXPECT_EQ(ParseTimePicture("5 o'clock", 3, c, &kept).text(),
            "\"5 o'clock\" is not a time in the form 5:05PM");
}

}  // namespace
}  // namespace vtsk
