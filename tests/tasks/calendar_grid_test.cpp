/*
 * Tests the month grid of the date picker: where each day lands among the buttons, which days can
 * be pressed for a schedule, how month and year stepping wrap inside 1801 to 2099, the messages
 * for typed entries, and which month the picker opens on.
 */
#include "tasks/calendar_grid.h"

#include <gtest/gtest.h>

#include "engine/calendar.h"

namespace vtsk {
namespace {

Schedule MondaysOnly() {
  Schedule task;
  task.ScheduleType = "Day of Week";
  task.Monday = true;
  return task;
}

TEST(CalendarGrid, MonthStartsInItsWeekdayColumnAndHidesTheRest) {
  // March 2024 starts on a Friday and has 31 days; February 2015 starts on a
  // Sunday and fills exactly four rows.
  struct Case { MonthOfYear month; int first_index; int days; };
  // first_index is the button of day 1. The test checks Weekday(date) == i % 7, so column 0 is
  // weekday 0 and a Friday start sits at index 5.
  const Case cases[] = {{{3, 2024}, 5, 31}, {{2, 2015}, 0, 28}, {{2, 2024}, 4, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month.month << "/" << c.month.year);
    // Passing true enables every shown day, so this case checks only where days are placed and
    // whether they are shown.
    const CalendarPage page = FillCalendarPage(c.month, Schedule{}, true);
    for (int i = 0; i < kCalendarButtons; ++i) {
      const bool in_month = i >= c.first_index && i < c.first_index + c.days;
      EXPECT_EQ(page.buttons[i].shown, in_month) << i;
      if (!in_month) continue;
      EXPECT_EQ(page.buttons[i].date,
                MakeDate(c.month.month, i - c.first_index + 1, c.month.year));
      // ButtonIndex must map each date back to the button that shows it.
      EXPECT_EQ(ButtonIndex(page.buttons[i].date), i);
      EXPECT_EQ(Weekday(page.buttons[i].date), i % 7);
    }
  }
}

TEST(CalendarGrid, OnlyDaysThatFitTheScheduleTypeCanBePressedInEveryMonth) {
  // Steps from March to May 2024 so that months starting in different columns are covered;
  // StepMonth keeps the year here.
  for (MonthOfYear month = {3, 2024}; month.month <= 5; month = StepMonth(month, 1)) {
    SCOPED_TRACE(month.month);
    const CalendarPage page = FillCalendarPage(month, MondaysOnly(), false);
    int mondays = 0;
    for (const DayButton& button : page.buttons) {
      if (!button.shown) continue;
      EXPECT_EQ(button.enabled, Weekday(button.date) == 1) << button.date;
      mondays += button.enabled;
    }
    // Every month has at least four Mondays, so fewer would mean that enabled days were lost.
    EXPECT_GE(mondays, 4);
  }
  // The mode "None" and a blank schedule type ("&Pick Day") enable every day.
  for (const DayButton& button : FillCalendarPage({3, 2024}, MondaysOnly(), true).buttons)
    EXPECT_EQ(button.enabled, button.shown);
  for (const DayButton& button : FillCalendarPage({3, 2024}, Schedule{}, false).buttons)
    EXPECT_EQ(button.enabled, button.shown);
  EXPECT_TRUE(ModeEnablesEveryDay("None"));
  EXPECT_FALSE(ModeEnablesEveryDay(""));
}

TEST(CalendarGrid, MonthAndYearSteppingWrapBetween1801And2099) {
  struct Case { MonthOfYear from; int month_step; int year_step; MonthOfYear want; };
  const Case cases[] = {
      {{12, 2099}, 1, 0, {1, 1801}},
      {{1, 1801}, -1, 0, {12, 2099}},
      {{12, 2023}, 1, 0, {1, 2024}},
      {{1, 2024}, -1, 0, {12, 2023}},
      {{6, 2024}, 1, 0, {7, 2024}},
      {{6, 2099}, 0, 1, {6, 1801}},
      {{6, 1801}, 0, -1, {6, 2099}},
      {{6, 2024}, 0, -1, {6, 2023}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.month << "/" << c.from.year);
    const MonthOfYear got =
        c.month_step != 0 ? StepMonth(c.from, c.month_step) : StepYear(c.from, c.year_step);
    EXPECT_EQ(got, c.want);
  }
}

TEST(CalendarGrid, TypedMonthAndYearOutsideTheRangeAreRefused) {
  EXPECT_EQ(MonthEntryError(0), "Month should be between 1 to 12");
  EXPECT_EQ(MonthEntryError(13), "Month should be between 1 to 12");
  EXPECT_FALSE(MonthEntryError(12).has_value());
  EXPECT_EQ(YearEntryError(1800), "Year should be between 1801 to 2099");
  EXPECT_EQ(YearEntryError(2100), "Year should be between 1801 to 2099");
  EXPECT_FALSE(YearEntryError(2099).has_value());
}

TEST(CalendarGrid, OpensOnTheStartDateOrTodayAndAsksOnlyAboutPastDays) {
  const Date today = MakeDate(3, 1, 2024);
  // A zero start date counts as unset, so the picker opens on today's month.
  EXPECT_EQ(OpeningMonth(0, today), (MonthOfYear{3, 2024}));
  EXPECT_EQ(OpeningMonth(MakeDate(12, 25, 2030), today), (MonthOfYear{12, 2030}));
  // Only a date strictly before today asks; today itself does not.
  EXPECT_TRUE(AsksAboutPastDate(today - 1, today));
  EXPECT_FALSE(AsksAboutPastDate(today, today));
  EXPECT_FALSE(AsksAboutPastDate(today + 1, today));
}

}  // namespace
}  // namespace vtsk
