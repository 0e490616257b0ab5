#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/status.h"

namespace vtsk {

// Date pictures "d1".."d18". Forms, 31 October 1959 as the example (days and
// months written as numbers always have two digits; d3 and d4 write the day
// without a leading zero: "JAN 5,2003"):
//   d1  10/31/59           d2  10/31/1959        d3  OCT 31,1959
//   d4  October 31, 1959   d5  31/10/59          d6  31/10/1959
//   d7  31 OCT 59          d8  31 OCT 1959       d9  59/10/31
//   d10 1959/10/31         d11 591031            d12 19591031
//   d13 1959-10-31         d14 31.10.1959        d15 31-OCT-1959
//   d16 10-31-1959
//   d17 the locale's short date form (LC_TIME's date format)
//   d18 the locale's long date form: weekday name, then day, full month name
//       and four-digit year in the order of the short form
// d1-d16 are fixed forms with English month names; d17/d18 use the locale's
// names. A date of 0 ("no date") formats as empty text and empty text reads
// as 0.

inline constexpr int kFirstDateCode = 1;
inline constexpr int kLastDateCode = 18;

// What the user's locale says about dates. Loaded once (not per call); the
// patterns use strftime's directives %d %e %m %y %Y %b %B %a %A %D %F %%,
// with glibc's "-" (no padding) and "^" (capitals) flags.
struct DateLocale {
  std::array<std::string, 12> month_names;
  std::array<std::string, 12> month_abbreviations;
  std::array<std::string, 7> day_names;  // Sunday first
  std::array<std::string, 7> day_abbreviations;
  std::string short_pattern;  // d17
  std::string long_pattern;   // d18

  // The "C" locale: English names, "%m/%d/%y".
  static DateLocale Classic();
};

// The LC_TIME part of locale `name` ("" = the user's environment), read with
// newlocale/nl_langinfo_l. A locale that cannot be loaded, or whose date
// format uses directives the pictures cannot read back, gives Classic().
DateLocale LoadDateLocale(const char* name = "");

// The code of a picture text: "d3", "D3", "@d3", "@D17" -> 3, 3, 3, 17.
// Nothing for other text or a number outside 1..18.
std::optional<int> DateCodeOfPicture(std::string_view picture);

// REQUIRES: kFirstDateCode <= code <= kLastDateCode.
std::string FormatDatePicture(Date date, int code, const DateLocale& locale);

// Reads text written in picture `code` (blanks around it, the case of names,
// one- or two-digit days and months, and a four-digit year where two digits
// are expected are all accepted). A two-digit year means the year ending in
// those digits within the 100 years from `two_digit_year_start`. Fails with a
// message naming the expected form for text that is not such a date or lies
// outside 1801..2099; *date is then left alone.
Status ParseDatePicture(std::string_view text, int code,
                        const DateLocale& locale, Date* date,
                        int two_digit_year_start = 1969);

// The user's date format applied to `date`: characters 2 and 3 of
// `date_format` ("d3", "d17") give the code; a code outside 1..18 uses "d3".
// 0 gives empty text.
std::string FormatDate(Date date, std::string_view date_format,
                       const DateLocale& locale);

}  // namespace vtsk
