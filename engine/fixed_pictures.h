#pragma once

#include <string>

#include "engine/date_picture.h"
#include "engine/time_picture.h"

namespace vtsk {

// The two fixed pictures the engine shows a task's moment in: "d3"
// ("OCT 31,1959") and "t3"/"T3" ("5:05PM"), the same forms whatever the
// user's date format. Build once and keep: the locales hold name tables.
struct FixedPictures {
  DateLocale date_locale = DateLocale::Classic();
  TimeLocale time_locale = TimeLocale::Classic();
  std::string D3(Date date) const { return FormatDatePicture(date, 3, date_locale); }
  std::string T3(Time time) const { return FormatTimePicture(time, 3, time_locale); }
};

}  // namespace vtsk
