#pragma once

#include "platform/date_time.h"

namespace vtsk::program_test {

// Kept apart from engine/calendar.h, whose Moment clashes with the script
// runner's in one translation unit.
Date DateOf(int month, int day, int year);
Time TimeOf(int hours, int minutes);
inline constexpr Time kMinute = 6000;

}  // namespace vtsk::program_test
