/*
 * Tests the rules behind the task editor: which controls each task type and schedule type shows,
 * the defaults of a new or copied task, the warning for a date outside the rule, filling and
 * clearing the advance warning, and the message, alarm file and program folder filled in from
 * other fields. Most tests build a Schedule, call one rule and compare the fields it changed.
 */
#include "tasks/editor_rules.h"

#include <gtest/gtest.h>

#include "engine/calendar.h"

namespace vtsk {
namespace {

// One is added on top of the hours and minutes, so HM(0, 0) is 1 and stays apart from the 0 that
// the cases use for no time.
Time HM(int hours, int minutes) { return hours * kOneHour + minutes * kOneMinute + 1; }

TEST(TaskTypeView, ShowsTheControlsOfEachTaskType) {
  struct Case { const char* type; bool time, command, command_page, message, message_page; };
  const Case cases[] = {
      {"Run Program", true, true, true, false, false},
      {"Display Message", true, false, false, true, true},
      {"Both", true, true, true, true, true},
      {"None", false, false, false, true, true},
      {"None   ", false, false, false, true, true},   // stored texts may carry blanks
      {"", true, true, true, true, true},             // a blank row shows everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The view is looked up by the stored text. Trailing blanks are ignored, and a blank type
    // shows every control.
    const TaskTypeView& view = TaskTypeViewOf(c.type);
    EXPECT_EQ(view.time, c.time);
    EXPECT_EQ(view.command, c.command);
    EXPECT_EQ(view.command_page, c.command_page);
    EXPECT_EQ(view.message, c.message);
    EXPECT_EQ(view.message_page, c.message_page);
  }
}

TEST(TaskTypeView, NoneGivesTheNoActionTimeWhichStaysWhenSwitchingBack) {
  Schedule task;
  task.Time = HM(9, 0);
  // Choosing "None" overwrites the time with a fixed value. Switching to another type afterwards
  // keeps that value rather than restoring 9:00.
  ChooseTaskType(task, "None");
  EXPECT_EQ(task.Time, 8639500);
  ChooseTaskType(task, "Display Message");
  EXPECT_EQ(task.TaskType, "Display Message");
  EXPECT_EQ(task.Time, 8639500);
  EXPECT_TRUE(TaskTypeViewOf(task.TaskType).time);
}

TEST(WhenPageView, FollowsScheduleTypeAndMonthEnd) {
  constexpr ControlState o{false, false};   // hidden
  constexpr ControlState v{true, true};     // shown and enabled
  constexpr ControlState d{true, false};    // shown, disabled
  struct Case {
    const char* type;
    bool month_end;
    WhenPageView want;   // ordinals, month end, weekdays, every, every type, except
  };
  // Only "Day of Month" reacts to LastDayofMonth: ticking it disables the ordinals and weekdays
  // but keeps the month-end check enabled. A schedule type the rules don't know gets the same view
  // as "Custom".
  const Case cases[] = {
      {"Once", false, {o, o, o, o, o, o}},
      {"Day of Week", false, {o, o, v, o, o, o}},
      {"Day of Week", true, {o, o, v, o, o, o}},   // a Month End left from before disables nothing
      {"Day of Month", false, {v, v, v, o, o, v}},
      {"Day of Month", true, {d, v, d, o, o, v}},
      {"Monthly", false, {o, o, o, o, o, v}},
      {"Yearly", false, {o, o, o, o, o, v}},
      {"Custom", false, {o, o, o, v, v, v}},
      {"Something else", false, {o, o, o, v, v, v}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " month end " << c.month_end);
    Schedule task;
    task.ScheduleType = c.type;
    task.LastDayofMonth = c.month_end;
    EXPECT_EQ(WhenPageViewOf(task), c.want);
  }
}

TEST(NewTaskDefaults, NewTaskIsBothDayOfWeekOnEveryDayAtNow) {
  struct Case { Date preset; Date want_date; };
  const Date today = MakeDate(3, 1, 2024);
  // A preset of 0 means none, so the date falls back to today; a set preset is kept.
  const Case cases[] = {{0, today}, {MakeDate(3, 15, 2024), MakeDate(3, 15, 2024)}};
  for (const Case& c : cases) {
    Schedule task;
    SetNewTaskDefaults(task, today, HM(9, 30), c.preset);
    Schedule want;
    want.Date = c.want_date;
    want.Time = HM(9, 30);
    want.ScheduleType = "Day of Week";
    want.EveryLast = true;
    want.Sunday = want.Monday = want.Tuesday = want.Wednesday = want.Thursday = want.Friday =
        want.Saturday = true;
    want.Warn = true;
    want.TaskType = "Both";
    want.Every = 1;
    want.EveryType = "hour(s)";
    // Every field not set on want must stay at the Schedule default, since the whole record is
    // compared.
    EXPECT_EQ(task, want);
  }
}

TEST(CopiedTask, StartsPendingEnabledAndUnlinked) {
  Schedule task;
  task.TaskType = "Both";
  task.Description = "Pay rent";
  task.Completed = task.AdvanceWarned = task.Disabled = true;
  task.ExceptionLink = 17;
  // A copy keeps every other field, including type and description; only the completed, warned and
  // disabled flags and the link to an exception copy are reset.
  Schedule want = task;
  want.Completed = want.AdvanceWarned = want.Disabled = false;
  want.ExceptionLink = 0;
  ResetCopiedTask(task);
  EXPECT_EQ(task, want);
}

TEST(DateWarning, WarnsOnlyForASetDateOutsideTheRule) {
  Schedule mondays;
  mondays.ScheduleType = "Day of Week";
  mondays.Monday = true;
  struct Case { Date date; bool warns; };
  const Case cases[] = {
      {MakeDate(3, 4, 2024), false},   // Monday
      {MakeDate(3, 5, 2024), true},    // Tuesday
      {0, false},                      // no date yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    mondays.Date = c.date;
    EXPECT_EQ(DateWarning(mondays).has_value(), c.warns);
  }
  // The warning depends on the schedule type: under "Monthly" a Tuesday is not checked against the
  // weekdays.
  mondays.ScheduleType = "Monthly";
  mondays.Date = MakeDate(3, 5, 2024);
  EXPECT_FALSE(DateWarning(mondays).has_value());
}

TEST(AdvanceWarning, FillsFromTheDefaults) {
  const Date d = MakeDate(3, 1, 2024);
  struct Case {
    AdvanceWarningDefaults defaults;
    Date date;
    Time time;
    bool filled;
    Date want_date;
    Time want_time;
  };
  // Both the days and the hundredths are subtracted, and a day is borrowed when the time passes
  // midnight. For example, 00:10 less 30 minutes is 23:40 on the day before, and with the two days
  // taken as well it lands on d - 3.
  const Case cases[] = {
      {{true, 1, 0}, d, HM(9, 0), true, d - 1, HM(9, 0)},            // the day before, same time
      {{true, 0, kOneHour}, d, HM(9, 0), true, d, HM(8, 0)},         // an hour before
      {{true, 0, 2 * kOneHour}, d, HM(1, 0), true, d - 1, HM(23, 0)},  // borrows from the date
      {{true, 2, 30 * kOneMinute}, d, HM(0, 10), true, d - 3, HM(23, 40)},
      {{false, 1, 0}, d, HM(9, 0), false, 0, 0},                     // not active
      {{true, 1, 0}, 0, HM(9, 0), false, 0, 0},                      // no date
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.defaults.days << "d " << c.defaults.hundredths);
    Schedule task;
    task.Date = c.date;
    task.Time = c.time;
    // The return says whether anything was filled; when nothing is, both warning fields stay 0.
    EXPECT_EQ(FillAdvanceWarning(task, c.defaults), c.filled);
    EXPECT_EQ(task.AdvanceWarnDate, c.want_date);
    EXPECT_EQ(task.AdvanceWarnTime, c.want_time);
  }
}

TEST(AdvanceWarning, AWarningAfterTheTaskIsCleared) {
  const Date d = MakeDate(3, 1, 2024);
  struct Case { Date warn_date; Time warn_time; bool cleared; };
  const Case cases[] = {
      {d, HM(9, 1), true},       // same day, later
      {d + 1, HM(8, 0), true},   // later day
      {d, HM(9, 0), false},      // the task's own moment
      {d, HM(8, 59), false},
      {d - 1, HM(23, 0), false},
      {0, 0, false},             // none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.warn_date << " " << c.warn_time);
    Schedule task;
    task.Date = d;
    task.Time = HM(9, 0);
    task.AdvanceWarnDate = c.warn_date;
    task.AdvanceWarnTime = c.warn_time;
    // Only a warning strictly after the task's own date and time is cleared; a warning at the same
    // moment stays.
    EXPECT_EQ(ClearLateAdvanceWarning(task), c.cleared);
    EXPECT_EQ(task.AdvanceWarnDate, c.cleared ? 0 : c.warn_date);
    EXPECT_EQ(task.AdvanceWarnTime, c.cleared ? 0 : c.warn_time);
  }
}

TEST(MessageText, BlankMessageTakesTheDescription) {
  struct Case { const char* message; const char* want; };
  // A message made only of blanks counts as empty and is replaced too.
  const Case cases[] = {{"", "Call the bank"}, {"   ", "Call the bank"}, {"Own text", "Own text"}};
  for (const Case& c : cases) {
    Schedule task;
    task.Description = "Call the bank";
    task.Message = c.message;
    FillMessageFromDescription(task);
    EXPECT_EQ(task.Message, c.want);
  }
}

TEST(AlarmFile, EmptyFileTakesTheLastOneAndAChosenFileIsRemembered) {
  struct Case {
    bool alarm;
    const char* file;
    const char* last;
    const char* want_file;
    std::optional<std::string> remember;
  };
  const Case cases[] = {
      {true, "", "/snd/bell.oga", "/snd/bell.oga", "/snd/bell.oga"},
      {true, "/snd/own.wav", "/snd/bell.oga", "/snd/own.wav", "/snd/own.wav"},
      {true, "", "", "", std::nullopt},
      {false, "", "/snd/bell.oga", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alarm << " '" << c.file << "'");
    Schedule task;
    task.Alarm = c.alarm;
    task.AlarmFile = c.file;
    // The return is the file to remember as the last one used, or nothing when there is no file or
    // the alarm is off. An alarm that is off also leaves the file empty.
    EXPECT_EQ(FillAlarmFile(task, c.last), c.remember);
    EXPECT_EQ(task.AlarmFile, c.want_file);
    // The alarm controls are enabled exactly when Alarm is ticked, whatever the file.
    EXPECT_EQ(AlarmControlsEnabled(task), c.alarm);
  }
}

TEST(ProgramChooser, BlankStartFolderTakesTheProgramsFolder) {
  struct Case { const char* path; const char* chosen; const char* want_path; };
  const Case cases[] = {
      {"", "/usr/bin/backup", "/usr/bin"},
      {"/home/me", "/usr/bin/backup", "/home/me"},
      {"", "backup", ""},
  };
  for (const Case& c : cases) {
    Schedule task;
    task.Path = c.path;
    // A blank folder takes the directory of the chosen program. A name with no directory leaves
    // the folder blank, and a folder that is already set is never replaced.
    ChooseProgram(task, c.chosen);
    EXPECT_EQ(task.Command, c.chosen);
    EXPECT_EQ(task.Path, c.want_path);
  }
}

}  // namespace
}  // namespace vtsk
