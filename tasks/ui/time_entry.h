#pragma once

#include <string>
#include <string_view>

#include "engine/time_picture.h"
#include "platform/date_time.h"
#include "platform/status.h"

namespace vtsk {

// The editor's times: shown as hours and minutes with AM/PM ("5:05PM"), and
// read in that form or on the 24-hour clock ("17:05", "1705", "17:05:09").
// Blank text is no time (0).
std::string ShowEditorTime(Time time, const TimeLocale& locale);
Status ReadEditorTime(std::string_view text, const TimeLocale& locale, Time* time);

}  // namespace vtsk
