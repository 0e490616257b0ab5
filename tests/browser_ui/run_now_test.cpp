/*
 * Checks which question is asked before a task runs, and what RunNow does after each answer, using
 * the engine fixture's fake dialogs, sound, shell, scripts, reminders and clock. A table of cases
 * maps task type, lateness, Warn and UserSkip to a RunQuestion. The other cases queue dialog
 * replies, call RunNow on a copy of a stored task, then read back what each fake recorded and what
 * the stored row still holds.
 */
#include "engine/run_now.h"

#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"

namespace vtsk {
namespace {

class RunNowTest : public EngineTest {
 protected:
  // A task dated the day before the clock's day (Thursday 29 February 2024).
  Schedule Yesterday(std::string type) {
    // The description ends in blanks, yet the expected dialog text reads "Backup was not run.", so
    // the question text is built from the trimmed description.
    Schedule task = CustomTask(7, "Backup   ", Friday1March() - 1, HM(8, 0));
    task.TaskType = std::move(type);
    task.Message = "Take the disk";
    return task;
  }
};

TEST_F(RunNowTest, QuestionTable) {
  struct Case {
    const char* type;
    int days_ago;
    bool warn;
    bool user_skip;
    RunQuestion question;
  };
  // Reading the rows: a missed Run Program or Both task with Warn gets kMissed even when UserSkip
  // is set; a missed message gets only the UserSkip confirmation; a task dated today or tomorrow,
  // or a late one without Warn, gets kConfirm only through UserSkip.
  const Case cases[] = {
      {"Run Program", 1, true, false, RunQuestion::kMissed},
      {"Both", 1, true, true, RunQuestion::kMissed},
      {"Display Message", 1, true, false, RunQuestion::kNone},
      {"Display Message", 1, true, true, RunQuestion::kConfirm},
      {"Run Program", 0, true, false, RunQuestion::kNone},
      {"Run Program", 0, true, true, RunQuestion::kConfirm},
      {"Run Program", 1, false, false, RunQuestion::kNone},
      {"Run Program", -1, false, true, RunQuestion::kConfirm},
  };
  for (const Case& c : cases) {
    Schedule task = Yesterday(c.type);
    // days_ago counts back from the clock's day, so -1 dates the task a day ahead.
    task.Date = Friday1March() - c.days_ago;
    task.Warn = c.warn;
    task.UserSkip = c.user_skip;
    EXPECT_EQ(QuestionBeforeRun(task, Friday1March()), c.question)
        << c.type << " " << c.days_ago << " " << c.warn << c.user_skip;
  }
}

TEST_F(RunNowTest, MissedProgramAnsweredNoRunsNothingAndKeepsTheDate) {
  Schedule task = Yesterday("Run Program");
  task.Warn = true;
  task.Alarm = true;
  task.AlarmFile = "BEEP";
  Add(task);
  Schedule buffer = *Task(7);
  // The single queued reply answers the missed-task question with No.
  dialogs_.replies = {kButtonNo};
  EXPECT_FALSE(RunNow(buffer, seams()));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Backup was not run.  Run it now?");
  EXPECT_EQ(dialogs_.shown[0].caption, "Missed Task");
  EXPECT_EQ(dialogs_.shown[0].buttons, kButtonYes | kButtonNo);
  EXPECT_EQ(dialogs_.shown[0].default_button, kButtonNo);
  EXPECT_EQ(sound_.beeps, 1);   // the alarm comes before the question
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(scripts_.queued.empty());
  // After No, the buffer is not stamped as run and the stored date stays put, so the task is still
  // missed next time.
  EXPECT_EQ(buffer.LastRunDate, 0);
  EXPECT_EQ(Task(7)->Date, task.Date);
}

TEST_F(RunNowTest, ConfirmedBothStartsProgramQueuesScriptShowsReminderAndDoesNotReschedule) {
  Schedule task = Yesterday("Both");
  task.Date = Friday1March();
  task.UserSkip = true;
  Add(task);
  Schedule buffer = *Task(7);
  // The clock is moved to 10:30 so the run stamp on the buffer can be checked against it.
  clock_.Set(Friday1March(), HM(10, 30));
  dialogs_.replies = {kButtonYes};
  EXPECT_TRUE(RunNow(buffer, seams()));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Backup is due to run.  Run it now?");
  EXPECT_EQ(dialogs_.shown[0].caption, "Confirm Task");
  // "prog7" is the command the fixture gives task 7.
  EXPECT_EQ(OpenedFiles(), std::vector<std::string>{"prog7"});
  EXPECT_EQ(scripts_.queued, std::vector<std::int32_t>{7});
  ASSERT_EQ(reminders_.opened.size(), 1u);
  EXPECT_EQ(reminders_.opened[0].text, "Take the disk");
  // The run moment is written only to the caller's buffer.
  EXPECT_EQ(buffer.LastRunDate, Friday1March());
  EXPECT_EQ(buffer.LastRunTime, HM(10, 30));
  const Schedule stored = *Task(7);
  EXPECT_EQ(stored.Date, task.Date);
  EXPECT_EQ(stored.Time, task.Time);
  EXPECT_EQ(stored.LastRunDate, 0);   // the row is not rewritten
}

TEST_F(RunNowTest, MessageWithFullReminderLimitGoesToAPlainBox) {
  // The task is built but never added, so RunNow works from the buffer alone.
  Schedule buffer = Yesterday("Display Message");
  buffer.Date = Friday1March();
  // With the open-reminder limit already reached, the message falls back to an ordinary dialog
  // box.
  reminders_.open_count = Reminders::kMaxOpenReminders;
  EXPECT_TRUE(RunNow(buffer, seams()));
  EXPECT_TRUE(reminders_.opened.empty());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Take the disk");
  EXPECT_TRUE(shell_.opened.empty());
}

}  // namespace
}  // namespace vtsk
