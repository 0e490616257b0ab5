#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"

namespace vtsk::cli {

// The command line's own forms for dates and times: ISO dates
// (YYYY-MM-DD) and 24-hour HH:MM, whatever the user's date picture.

// "YYYY-MM-DD" of a real day within 1801..2099; "today" and "tomorrow"
// relative to `today`. nullopt for anything else (31 February included:
// the command line never rolls an impossible date over).
std::optional<Date> ParseIsoDate(std::string_view text, Date today);

// "HH:MM" (one- or two-digit hours, 00..23; minutes 00..59).
std::optional<Time> ParseHourMinute(std::string_view text);

// "HH:MM" or "HH:MM:SS" (a task's time may be given to the second).
std::optional<Time> ParseClockTime(std::string_view text);

// Whole non-negative decimal number within [min, max].
std::optional<long long> ParseCount(std::string_view text, long long min, long long max);

std::string FormatIsoDate(Date date);         // "" for 0
std::string FormatHourMinute(Time time);      // "" for 0; the time of day of a later-day time

// "HH:MM", or "HH:MM:SS" when the time has seconds: the form --time takes
// back. "" for 0.
std::string FormatClockTime(Time time);

// "Mon" for a date (the English abbreviation, as the ISO dates are fixed too).
std::string_view WeekdayAbbreviation(Date date);

// How far a moment is from now, in whole minutes: "in 2 days 13 h",
// "in 3 h 5 min", "in 4 min", "now", and for a past moment "2 h 10 min ago".
// The leading unit and the next one only.
std::string TimeLeft(Date now_date, Time now_time, Date date, Time time);

// Appends "YYYY-MM-DD" to `out` without allocating (the `next` listing).
void AppendIsoDate(std::string& out, Date date);
void AppendHourMinute(std::string& out, Time time);

}  // namespace vtsk::cli
