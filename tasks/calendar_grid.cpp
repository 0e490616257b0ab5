/*
 * Lays out a month's calendar page and the small date steps around it. FillCalendarPage places a
 * month's days into the 42 buttons starting at the weekday of the 1st. ButtonIndex computes that
 * same slot for a single date, so the two must stay in agreement. StepMonth and StepYear wrap
 * within kFirstYear..kLastYear, and the entry checks report typed values outside those ranges.
 */
#include "tasks/calendar_grid.h"

#include "engine/calendar.h"
#include "engine/next_occurrence.h"

namespace vtsk {

CalendarPage FillCalendarPage(MonthOfYear month, const Schedule& task, bool every_day) {
  CalendarPage page;
  page.month = month;
  const Date first = DateFromCivil(month.year, month.month, 1);
  const int days = DaysInMonth(month.month, month.year);
  // The 1st sits at button `offset`. With offset 6 and a 31-day month the days fill buttons 6..36,
  // still inside the 42.
  const int offset = Weekday(first);
  for (int day = 0; day < days; ++day) {
    DayButton& button = page.buttons[offset + day];
    button.date = first + day;
    button.shown = true;
    button.enabled = every_day || DateMatchesScheduleType(task, button.date);
  }
  return page;
}

// Any mode text beginning with "None" qualifies, including longer texts.
bool ModeEnablesEveryDay(std::string_view mode) { return mode.starts_with("None"); }

MonthOfYear OpeningMonth(Date start, Date today) {
  // Date 0 means no start date, so today's month is used.
  const CivilDate civil = SplitDate(start != 0 ? start : today);
  return {civil.month, civil.year};
}

int ButtonIndex(Date date) {
  const CivilDate civil = SplitDate(date);
  // This is the same slot FillCalendarPage uses: the 1st's weekday plus day-1. The 15th of a month
  // whose 1st is weekday 2 is index 16.
  return Weekday(DateFromCivil(civil.year, civil.month, 1)) + civil.day - 1;
}

MonthOfYear StepYear(MonthOfYear month, int step) {
  month.year += step;
  if (month.year > kLastYear) month.year = kFirstYear;
  if (month.year < kFirstYear) month.year = kLastYear;
  return month;
}

MonthOfYear StepMonth(MonthOfYear month, int step) {
  // Only steps of +1 or -1 work: a month past 12 becomes 1 rather than month-12.
  month.month += step;
  if (month.month > 12) {
    month.month = 1;
    return StepYear(month, 1);
  }
  if (month.month < 1) {
    month.month = 12;
    return StepYear(month, -1);
  }
  return month;
}

std::optional<std::string> MonthEntryError(int month) {
  if (month >= 1 && month <= 12) return std::nullopt;
  return "Month should be between 1 to 12";
}

std::optional<std::string> YearEntryError(int year) {
  if (year >= kFirstYear && year <= kLastYear) return std::nullopt;
  return "Year should be between " + std::to_string(kFirstYear) + " to " +
         std::to_string(kLastYear);
}

}  // namespace vtsk
