#pragma once

#include <cstdint>

namespace vtsk {

// A standard date: day number on the local wall clock. 4 is 1 January 1801,
// so 0 is 28 December 1800; valid dates run from 4 to 109211 (31 December
// 2099). 0 in a date field means "no date". Weekday = date % 7, 0 Sunday.
using Date = std::int32_t;

// A standard time: hundredths of a second since midnight, plus one. 1 is
// 00:00:00.00 and 8640000 is 23:59:59.99; 0 in a time field means "no time".
// A sum above 8640000 stands for the next day (see the calendar helpers).
using Time = std::int32_t;

inline constexpr Date kFirstValidDate = 4;
inline constexpr Date kLastValidDate = 109211;
inline constexpr Time kTimeOfDayEnd = 8640000;  // 23:59:59.99

}  // namespace vtsk
