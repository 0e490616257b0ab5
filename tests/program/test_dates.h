#pragma once

#include "platform/date_time.h"

namespace vtsk::program_test {

// Short date and time makers for the program's tests: a calendar date, and
// hours and minutes as a stored time.
Date DateOf(int month, int day, int year);
Time TimeOf(int hours, int minutes);
inline constexpr Time kMinute = 6000;

}  // namespace vtsk::program_test
