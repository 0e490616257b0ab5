#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "store/schedule.h"

namespace vtsk {

// The calendar's month page: six rows of seven day buttons, Sunday first.

struct MonthOfYear {
  int month = 1;   // 1..12
  int year = 1801;
  friend bool operator==(const MonthOfYear&, const MonthOfYear&) = default;
};

struct DayButton {
  Date date = 0;         // 0 on a hidden button
  bool shown = false;    // a day of the month (buttons before the 1st and after the last are hidden)
  bool enabled = false;
  friend bool operator==(const DayButton&, const DayButton&) = default;
};

inline constexpr int kCalendarButtons = 42;

struct CalendarPage {
  MonthOfYear month;
  std::array<DayButton, kCalendarButtons> buttons;
};

// Fills the page of `month`. With `every_day` (the mode "None", or a caller
// that picks any day) every day is enabled; otherwise only the days for which
// DateMatchesScheduleType(task, day) holds, afresh for every month.
// REQUIRES: 1 <= month.month <= 12, 1801 <= month.year <= 2099.
CalendarPage FillCalendarPage(MonthOfYear month, const Schedule& task, bool every_day);

// Whether a mode text asks for every day to be enabled ("None...").
bool ModeEnablesEveryDay(std::string_view mode);

// The month the calendar opens on: that of `start`, or of `today` when
// `start` is 0.
MonthOfYear OpeningMonth(Date start, Date today);
// The index of `date`'s button on its month's page.
int ButtonIndex(Date date);

// The month and year buttons. Both wrap around the years the program holds:
// after December 2099 comes January 1801, and the other way round; a year
// step from 2099 goes to 1801, from 1801 back to 2099.
MonthOfYear StepMonth(MonthOfYear month, int step);   // step +1 or -1
MonthOfYear StepYear(MonthOfYear month, int step);

// The message for a typed month or year outside the range (caption
// "Error Message"); nullopt for a valid entry.
std::optional<std::string> MonthEntryError(int month);
std::optional<std::string> YearEntryError(int year);
inline constexpr std::string_view kCalendarErrorCaption = "Error Message";

// Pressing a day earlier than today asks this before the date is taken
// (Yes/No, No the default; No keeps the calendar open).
inline bool AsksAboutPastDate(Date picked, Date today) { return picked < today; }
inline constexpr std::string_view kPastDateQuestion =
    "You have selected a date earlier than today.  Do you wish to use this date?";
inline constexpr std::string_view kPastDateCaption = "Confirm";

}  // namespace vtsk
