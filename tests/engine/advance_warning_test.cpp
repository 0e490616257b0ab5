/*
 * Tests the scheduler's advance-warning scan using an engine fixture whose clock, dialogs and log
 * are fakes. Each test stores Schedule rows, moves the fake clock, calls Scan(), and then checks
 * the boxes recorded in dialogs_.shown, the logged events and the stored AdvanceWarned flag.
 * AdvanceWarningText is also called directly on tasks that are never stored. Expected texts are
 * built from FixedPictures, so the date part is written exactly as the warning writes it.
 */
#include "engine/advance_warning.h"

#include "engine/fixed_pictures.h"
#include "tests/engine/engine_fixture.h"

namespace vtsk {
namespace {

class AdvanceWarningTest : public EngineTest {
 protected:
  Status Scan() { return scheduler_->RunAdvanceWarningScan(); }
  // Supplies the D3 date picture that each expected warning text begins with.
  const FixedPictures pictures_;
};

TEST_F(AdvanceWarningTest, WarnsOnceAtTheFirstTickAfterItsMoment) {
  // Given a "Run Program" task due tomorrow 09:00, warned today at 17:00.
  const Date today = clock_.Today();
  Schedule task = CustomTask(1, "Backup", today + 1, HM(9, 0));
  task.Command = "/usr/bin/backup --all";
  task.AdvanceWarnDate = today;
  task.AdvanceWarnTime = HM(17, 0);
  Add(task);

  // With the clock exactly at 17:00 no box appears, so the warning waits until the clock is
  // strictly past its moment.
  clock_.Set(today, HM(17, 0));   // not later than the moment yet
  ASSERT_TRUE(Scan().ok());
  EXPECT_TRUE(dialogs_.shown.empty());

  // A small step past the moment makes the task due for a warning; the second scan shows that
  // AdvanceWarned, once set, stops a repeat box.
  clock_.Advance(100);
  ASSERT_TRUE(Scan().ok());
  ASSERT_TRUE(Scan().ok());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Advanced Warning");
  EXPECT_EQ(dialogs_.shown[0].icon, DialogIcon::kNone);
  // The text is the due date, the 12-hour time, a carriage return, and then for "Run Program" the
  // command after "Command:" and two spaces.
  EXPECT_EQ(dialogs_.shown[0].text, pictures_.D3(today + 1) + " 9:00AM\r" +
                                        "Command:  /usr/bin/backup --all");
  EXPECT_EQ(log_.events, (decltype(log_.events){{"Advanced Warning", "Backup"}}));
  EXPECT_TRUE(Task(1)->AdvanceWarned);
}

TEST_F(AdvanceWarningTest, TextFollowsTheTaskType) {
  struct Case { const char* type; const char* message; const char* command; const char* body; };
  // The body follows the type: "Display Message" keeps the message untrimmed; "Run Program" uses
  // the command with two spaces; "Both" and "None" trim the message and use one space; an empty
  // command leaves only the trimmed message.
  const Case cases[] = {
      {"Display Message", "  Call Ann", "N/A", "  Call Ann"},   // as stored
      {"Run Program", "unused", "run.sh", "Command:  run.sh"},
      {"Both", "  Call Ann", "run.sh", "Call Ann\rCommand: run.sh"},
      {"None", "Call Ann", "run.sh", "Call Ann\rCommand: run.sh"},
      {"None", "  Call Ann ", "", "Call Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Schedule task = CustomTask(1, "t", clock_.Today() + 1, HM(17, 5));
    task.TaskType = c.type;
    task.Message = c.message;
    task.Command = c.command;
    // The task here is built in memory only, so the text comes from the row's fields alone and not
    // from the store.
    EXPECT_EQ(AdvanceWarningText(task),
              pictures_.D3(clock_.Today() + 1) + " 5:05PM\r" + std::string(c.body));
  }
}

TEST_F(AdvanceWarningTest, WarningDateZeroIsWarnedOnTheFirstTick) {
  Schedule task = CustomTask(1, "t", clock_.Today() + 3, HM(9, 0));
  // Only the time is set, and the date stays as CustomTask leaves it (the test name calls it
  // zero). That moment is long past, so the first scan warns even though the task is three days
  // off.
  task.AdvanceWarnTime = HM(23, 0);
  Add(task);
  ASSERT_TRUE(Scan().ok());
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(AdvanceWarningTest, HistoryCopiesAndPassedOverOccurrencesGetNoBoxADisabledTaskWaits) {
  // Given, before a live task's due warning, a history copy and a disabled
  // task with earlier unwarned warnings, and a task that will be passed over:
  // the copy and the passed-over task are marked silently, the disabled task
  // keeps its warning and gets it once switched on again.
  const Date today = clock_.Today();
  Schedule copy = CustomTask(1, "copy", today - 5, HM(9, 0));
  copy.Disabled = copy.Completed = true;
  copy.AdvanceWarnDate = today - 6;
  copy.AdvanceWarnTime = HM(9, 0);
  Add(copy);
  Schedule off = CustomTask(2, "off", today + 2, HM(9, 0));
  off.Disabled = true;
  off.AdvanceWarnDate = today - 4;
  off.AdvanceWarnTime = HM(9, 0);
  Add(off);
  Schedule passed = CustomTask(3, "passed", today + 1, HM(9, 0));
  passed.SkipNextTime = true;
  passed.AdvanceWarnDate = today - 3;
  passed.AdvanceWarnTime = HM(9, 0);
  Add(passed);
  Schedule live = CustomTask(4, "live", today + 1, HM(9, 0));
  live.AdvanceWarnDate = today - 1;
  live.AdvanceWarnTime = HM(9, 0);
  Add(live);

  // Six scans, more than there are tasks, show that the copy and the passed-over task stay silent
  // and the live task is warned only once.
  for (int tick = 0; tick < 6; ++tick) ASSERT_TRUE(Scan().ok());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  // The one box belongs to task 4, whose command is "prog4".
  EXPECT_NE(dialogs_.shown[0].text.find("Command:  prog4"), std::string::npos);
  EXPECT_EQ(log_.events, (decltype(log_.events){{"Advanced Warning", "live"}}));
  for (std::int32_t id : {1, 3, 4}) EXPECT_TRUE(Task(id)->AdvanceWarned) << id;
  // The disabled task is not marked, so its warning is still owed.
  EXPECT_FALSE(Task(2)->AdvanceWarned);

  // Re-enables task 2 through the store the way an editor would: read it by key, change the row,
  // write it back.
  Table<Schedule> table(db());
  table.rec.ID = 2;
  ASSERT_TRUE(table.Get(Schedule::KeyID).ok());
  table.rec.Disabled = false;
  ASSERT_TRUE(table.Put().ok());
  // One scan after re-enabling is enough to show the overdue warning.
  ASSERT_TRUE(Scan().ok());
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(log_.events.back(), (std::pair<std::string, std::string>{"Advanced Warning", "off"}));
  EXPECT_TRUE(Task(2)->AdvanceWarned);
}

TEST_F(AdvanceWarningTest, BlankScheduleTypeStopsTheScan) {
  Schedule task = CustomTask(1, "t", clock_.Today() + 1, HM(9, 0));
  // An empty ScheduleType ends the scan without an error: Scan still reports ok, but no box is
  // shown and the flag stays clear.
  task.ScheduleType = "";
  task.AdvanceWarnDate = clock_.Today() - 1;
  Add(task);
  ASSERT_TRUE(Scan().ok());
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_FALSE(Task(1)->AdvanceWarned);
}

}  // namespace
}  // namespace vtsk
