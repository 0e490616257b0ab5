/*
 * Tests what the exceptions window enables: on opening, from the task's stored exception flags;
 * after each check the user ticks or clears; and how the shift type radio maps to its stored text.
 */
#include "tasks/exceptions_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace vtsk {
namespace {

TEST(ExceptionsWindow, EnablingOnOpening) {
  struct Case {
    bool weekends, weekdays, holidays, time;
    ExceptionsView want;   // weekends, weekdays, action, time range
  };
  // The action is enabled when weekends, weekdays or holidays are excepted; a time range alone
  // enables only the time fields.
  const Case cases[] = {
      {false, false, false, false, {true, true, false, false}},   // no exceptions
      {false, false, true, false, {true, true, true, false}},
      {true, false, false, false, {true, true, true, false}},     // both day checks enabled
      {false, true, false, false, {true, true, true, false}},
      {true, true, false, false, {true, true, true, false}},
      {false, false, false, true, {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weekends << c.weekdays << c.holidays << c.time);
    Schedule task;
    task.ExceptWeekends = c.weekends;
    task.ExceptWeekdays = c.weekdays;
    task.ExceptHolidays = c.holidays;
    task.ExceptTime = c.time;
    EXPECT_EQ(OpenExceptions(task), c.want);
  }
}

TEST(ExceptionsWindow, EnablingFollowsEachAcceptedCheck) {
  // A sequence of ticks and clears on a task without exceptions, and the
  // enabling after each.
  struct Step {
    ExceptionCheck check;
    bool value;
    ExceptionsView want;   // weekends, weekdays, action, time range
  };
  // Ticking weekends disables weekdays and ticking weekdays disables weekends, so the two are
  // never excepted together; clearing one enables the other again.
  const std::vector<Step> steps = {
      {ExceptionCheck::kHolidays, true, {true, true, true, false}},
      {ExceptionCheck::kHolidays, false, {true, true, false, false}},
      {ExceptionCheck::kWeekends, true, {true, false, true, false}},
      {ExceptionCheck::kWeekends, false, {true, true, false, false}},
      {ExceptionCheck::kWeekdays, true, {false, true, true, false}},
      {ExceptionCheck::kTimeRange, true, {false, true, true, true}},
      {ExceptionCheck::kWeekdays, false, {true, true, false, true}},
      {ExceptionCheck::kTimeRange, false, {true, true, false, false}},
  };
  Schedule task;
  ExceptionsView view = OpenExceptions(task);
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(n++);
    // The task is changed before AcceptException, so each view is worked out from the previous
    // view and the task's new flags.
    switch (step.check) {
      case ExceptionCheck::kWeekends: task.ExceptWeekends = step.value; break;
      case ExceptionCheck::kWeekdays: task.ExceptWeekdays = step.value; break;
      case ExceptionCheck::kHolidays: task.ExceptHolidays = step.value; break;
      case ExceptionCheck::kTimeRange: task.ExceptTime = step.value; break;
    }
    view = AcceptException(view, task, step.check);
    EXPECT_EQ(view, step.want);
  }
}

TEST(ExceptionsWindow, ShiftTypeIsStoredCutToTwentyCharacters) {
  // Each choice must survive a round trip through its stored text.
  for (std::string_view radio : kShiftTypes) {
    const std::string stored = ShiftTypeValue(radio);
    EXPECT_LE(stored.size(), 20u);
    EXPECT_EQ(stored.front(), radio.front());   // the letter the exception rules read
    EXPECT_EQ(ShiftTypeRadio(stored), radio);
  }
  // Cutting "Skip (to Next Valid Day)" at twenty characters ends on a blank, which is dropped,
  // leaving nineteen.
  EXPECT_EQ(ShiftTypeValue("Skip (to Next Valid Day)"), "Skip (to Next Valid");
  // A blank stored value reads back as the skip choice.
  EXPECT_EQ(ShiftTypeRadio(""), "Skip (to Next Valid Day)");
}

}  // namespace
}  // namespace vtsk
