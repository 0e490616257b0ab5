#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/status.h"

namespace vtsk {

// Time pictures "t1".."t8" ("T" and "t" are the same picture). Forms, with
// 17:05:09 as the example:
//   t1 17:05      t2 1705       t3 5:05PM     t4 17:05:09
//   t5 170509     t6 5:05:09PM
//   t7 the locale's short time: hours and minutes, its 12- or 24-hour clock,
//      separator, leading zero and AM/PM texts (e.g. "5:05 PM", "17:05")
//   t8 the locale's time form with seconds
// Hundredths are never shown; the forms without seconds drop the seconds.
// A time of 0 ("no time") formats as empty text and empty text reads as 0.

inline constexpr int kFirstTimeCode = 1;
inline constexpr int kLastTimeCode = 8;

// What the user's locale says about times. Patterns use strftime's %H %I %l
// %M %S %p %P %R %T %r %%, with glibc's "-" (no padding) flag.
struct TimeLocale {
  std::string short_pattern;  // t7
  std::string long_pattern;   // t8
  std::string am;
  std::string pm;

  // The "C" locale: "%H:%M" and "%H:%M:%S", AM/PM.
  static TimeLocale Classic();
};

// The LC_TIME part of locale `name` ("" = the user's environment). Its time
// format (the 12-hour one when the locale's clock is 12-hour) gives t8, and
// the same without the seconds gives t7. Falls back to Classic() when the
// locale cannot be loaded or its format cannot be read back.
TimeLocale LoadTimeLocale(const char* name = "");

// A locale's time format without its seconds, as t7 uses it: the separator
// in front of the seconds goes with them ("%I:%M:%S %p" -> "%I:%M %p"), and
// so does a unit written right after them ("%H時%M分%S秒" -> "%H時%M分").
// %R, %T and %r come back expanded.
std::string ShortTimePattern(std::string_view time_pattern);

// "t3", "T3", "@t3", "@T7" -> 3, 3, 3, 7; nothing for other text.
std::optional<int> TimeCodeOfPicture(std::string_view picture);

// REQUIRES: kFirstTimeCode <= code <= kLastTimeCode. A time above one day
// shows its time of day.
std::string FormatTimePicture(Time time, int code, const TimeLocale& locale);

// Reads text written in picture `code`. Lenient about blanks, the case of
// AM/PM and a missing leading zero. Fails with a message naming the form for
// anything else (also for 24:00 or 13 o'clock PM); *time is then left alone.
Status ParseTimePicture(std::string_view text, int code,
                        const TimeLocale& locale, Time* time);

}  // namespace vtsk
