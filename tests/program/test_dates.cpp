/*
 * Makes test dates through the calendar, and times from hours and minutes offset by one.
 */
#include "tests/program/test_dates.h"

#include "engine/calendar.h"

namespace vtsk::program_test {

Date DateOf(int month, int day, int year) { return MakeDate(month, day, year); }
Time TimeOf(int hours, int minutes) { return hours * kOneHour + minutes * kOneMinute + 1; }

}  // namespace vtsk::program_test
