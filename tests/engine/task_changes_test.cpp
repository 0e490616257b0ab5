#include "engine/task_changes.h"

#include "tests/engine/engine_fixture.h"

namespace vtsk {
namespace {

// A weekly task on Friday 15 March 2024 at 09:00 that excludes holidays and
// moves an excluded occurrence to the next day.
class TaskChangesTest : public EngineTest {
 protected:
  static constexpr int kLock = 1;
  Date Friday15() const { return MakeDate(3, 15, 2024); }

  void AddWeekly() {
    Schedule task = CustomTask(1, "weekly", Friday15(), HM(9, 0), 1, "week(s)");
    task.ExceptHolidays = true;
    task.ShiftType = "Next Day";
    Add(task);
  }
  ExceptionContext Context(Table<Holidays>& holidays) {
    return {holidays, db(), clock_, dialogs_};
  }
  // Saves task 1 as the editor does: its exceptions applied.
  void Save() {
    Table<Schedule> schedule(db());
    Table<Holidays> holidays(db());
    schedule.rec.ID = 1;
    ASSERT_TRUE(schedule.Get(Schedule::KeyID).ok());
    if (!ApplyExceptions(schedule, Context(holidays), false)) {
      ASSERT_TRUE(schedule.Put().ok());
    }
  }
  Status Disable(bool disabled) {
    Table<Schedule> schedule(db());
    Table<Holidays> holidays(db());
    return SetTaskDisabled(schedule, Context(holidays), 1, disabled, kLock);
  }
  Status Changed(Date added, Date removed) {
    Table<Schedule> schedule(db());
    Table<Holidays> holidays(db());
    return HolidaysChanged(schedule, Context(holidays), added, removed, kLock);
  }
  void RemoveHoliday(Date date) {
    Table<Holidays> table(db());
    table.rec.HolidayDate = date;
    ASSERT_TRUE(table.Get(Holidays::KeyHolidayDate).ok());
    ASSERT_TRUE(table.Delete().ok());
  }
  // The copy linked from task 1 (nullopt when there is none).
  std::optional<Schedule> LinkedCopy() {
    const std::int32_t link = Task(1)->ExceptionLink;
    return link == 0 ? std::nullopt : Task(link);
  }
};

TEST_F(TaskChangesTest, RemovingATaskRemovesItsPendingCopyOnly) {
  AddHoliday(Friday15());
  AddWeekly();
  Save();
  ASSERT_TRUE(LinkedCopy());
  Add(CustomTask(9, "someone else's", Friday15(), HM(10, 0)));
  Table<Schedule> schedule(db());
  ASSERT_TRUE(RemoveTask(schedule, 1, kLock).ok());
  ASSERT_EQ(AllTasks().size(), 1u);
  EXPECT_EQ(AllTasks()[0].ID, 9);
  EXPECT_EQ(RemoveTask(schedule, 1, kLock).code(), ErrorCode::kNotFound);
}

TEST_F(TaskChangesTest, ACopyThatHasRunIsNotTheTasksAnyMore) {
  // Given a link whose number was reused by a history copy after the shifted
  // copy ran: removing the task leaves that history copy.
  AddWeekly();
  Table<Schedule> table(db());
  table.rec.ID = 1;
  ASSERT_TRUE(table.Get(Schedule::KeyID).ok());
  table.rec.ExceptionLink = 5;
  ASSERT_TRUE(table.Put().ok());
  Schedule history = CustomTask(5, "weekly", Friday15() - 6, HM(9, 0));
  history.ScheduleType = "Once";
  history.Disabled = history.Completed = true;
  Add(history);
  ASSERT_TRUE(RemoveTask(table, 1, kLock).ok());
  EXPECT_TRUE(Task(5));
}

TEST_F(TaskChangesTest, TheCopyIsSwitchedOffAndOnWithItsTask) {
  AddHoliday(Friday15());
  AddWeekly();
  Save();
  const std::int32_t first_copy = Task(1)->ExceptionLink;
  ASSERT_NE(first_copy, 0);

  ASSERT_TRUE(Disable(true).ok());
  ASSERT_TRUE(Disable(true).ok());   // already so: succeeds, changes nothing
  EXPECT_TRUE(Task(1)->Disabled);
  EXPECT_TRUE(Task(first_copy)->Disabled);
  EXPECT_EQ(AllTasks().size(), 2u);

  ASSERT_TRUE(Disable(false).ok());
  EXPECT_FALSE(Task(1)->Disabled);
  EXPECT_TRUE(Task(1)->SkipNextTime);
  const std::optional<Schedule> copy = LinkedCopy();
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->Disabled);
  EXPECT_FALSE(copy->SkipNextTime);
  EXPECT_EQ(copy->Date, Friday15() + 1);
  EXPECT_EQ(AllTasks().size(), 2u);   // the old copy made way for the new one
}

TEST_F(TaskChangesTest, AHolidayChangeReappliesTheExceptionsItConcerns) {
  struct Case {
    const char* name;
    std::vector<Date> before;   // holidays when the task was saved
    std::vector<Date> after;    // holidays after the change
    Date added, removed;
    bool skipped;
    Date copy_date;             // 0: no copy
  };
  const Date fri = MakeDate(3, 15, 2024);
  const Case cases[] = {
      {"added on the task's date", {}, {fri}, fri, 0, true, fri + 1},
      {"removed from the task's date", {fri}, {}, 0, fri, false, 0},
      {"added on its copy's date", {fri}, {fri, fri + 1}, fri + 1, 0, true, fri + 2},
      {"removed between the task and its copy", {fri, fri + 1}, {fri}, 0, fri + 1, true, fri + 1},
      {"elsewhere", {}, {fri + 3}, fri + 3, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (Date d : c.before) AddHoliday(d);
    AddWeekly();
    Save();
    for (Date d : c.before) RemoveHoliday(d);
    for (Date d : c.after) AddHoliday(d);
    ASSERT_TRUE(Changed(c.added, c.removed).ok());
    EXPECT_EQ(Task(1)->Date, fri);
    EXPECT_EQ(Task(1)->SkipNextTime, c.skipped);
    const std::optional<Schedule> copy = LinkedCopy();
    EXPECT_EQ(copy ? copy->Date : 0, c.copy_date);
    EXPECT_EQ(AllTasks().size(), c.copy_date == 0 ? 1u : 2u);
  }
}

}  // namespace
}  // namespace vtsk
