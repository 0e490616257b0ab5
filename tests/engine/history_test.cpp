/*
 * Tests the scheduler's history-expiry pass, which deletes disabled copies of handled tasks once
 * they are old enough, and AddHistoryCopy, which writes such a copy. Each test puts rows into the
 * fixture's database, sets the fake clock, runs RunHistoryExpiry and then reads back the remaining
 * IDs, the log and a count of refresh notifications. Some tests build their own Scheduler on the
 * same database and seams to try other EngineOptions. Those tests delete their rows by hand at the
 * end of each loop pass so the next pass can reuse the same IDs.
 */
#include "engine/history.h"

#include "tests/engine/engine_fixture.h"

namespace vtsk {
namespace {

class HistoryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Counts refresh notifications, so tests can check how many times an expiry pass asked for a
    // refresh.
    refresh_.Subscribe([this] { ++refreshes_; });
  }
  // Builds a row in the form of a history copy: disabled, and completed unless the caller says
  // otherwise.
  Schedule Copy(std::int32_t id, Date date, bool completed = true) {
    Schedule row = CustomTask(id, "copy", date, HM(9, 0));
    row.Disabled = true;
    row.Completed = completed;
    return row;
  }
  std::vector<std::int32_t> Ids() {
    std::vector<std::int32_t> ids;
    for (const Schedule& s : AllTasks()) ids.push_back(s.ID);
    return ids;
  }
  int refreshes_ = 0;
};

// On 30 March the 1 March copy is 29 days old and stays. On 31 March it is 30 days old and goes,
// while the 2 March copy, at 29 days, stays.
TEST_F(HistoryTest, ThirtyDaysRemovesACopyOnDayThirtyNotTwentyNine) {
  options_.HistoryExpires = 30;
  Add(Copy(1, MakeDate(3, 1, 2024)));
  Add(Copy(2, MakeDate(3, 2, 2024)));
  Add(CustomTask(3, "live", MakeDate(1, 1, 2024), HM(9, 0)));   // enabled: never expires

  clock_.Set(MakeDate(3, 30, 2024), HM(9, 0));
  scheduler_->RunHistoryExpiry();
  EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2, 3}));

  // Midnight shows that only the day count matters, not the time of day.
  clock_.Set(MakeDate(3, 31, 2024), HM(0, 0));
  scheduler_->RunHistoryExpiry();
  EXPECT_EQ(Ids(), (std::vector<std::int32_t>{2, 3}));
}

// Each of these values must leave both copies in place, including the uncompleted one even though
// RemoveUncompleted is on.
TEST_F(HistoryTest, AHugeOrNegativeDayCountRemovesNothing) {
  for (int days : {2147483000, 2147483647, -5}) {
    SCOPED_TRACE(days);
    EngineOptions options;
    options.HistoryExpires = days;
    options.RemoveUncompleted = true;
    Scheduler scheduler(db(), seams(), options);
    Add(Copy(1, MakeDate(1, 1, 1990)));
    Add(Copy(2, clock_.Today() - 1, /*completed=*/false));
    scheduler.RunHistoryExpiry();
    EXPECT_EQ(Ids(), (std::vector<std::int32_t>{1, 2}));
    // Deletes both rows, so the next day count starts from an empty table and can add the same IDs
    // again.
    for (std::int32_t id : {1, 2}) {
      Table<Schedule> t(db());
      t.rec.ID = id;
      ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
      ASSERT_TRUE(t.Delete().ok());
    }
  }
}

// The copy is from 2000, far older than 10 days, so whether it goes depends only on
// RemoveUncompleted.
TEST_F(HistoryTest, UncompletedDisabledTasksGoOnlyWithRemoveUncompleted) {
  for (bool remove_uncompleted : {false, true}) {
    SCOPED_TRACE(remove_uncompleted);
    EngineOptions options;
    options.HistoryExpires = 10;
    options.RemoveUncompleted = remove_uncompleted;
    Scheduler scheduler(db(), seams(), options);
    Add(Copy(1, MakeDate(1, 1, 2000), /*completed=*/false));
    scheduler.RunHistoryExpiry();
    EXPECT_EQ(Task(1).has_value(), !remove_uncompleted);
    if (Task(1)) {
      Table<Schedule> t(db());
      t.rec.ID = 1;
      ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
      ASSERT_TRUE(t.Delete().ok());
    }
  }
}

// Ticks every 15 minutes for three days, but only one check and one log line may happen each day.
TEST_F(HistoryTest, OneCheckAndOneLogEntryPerDay) {
  options_.HistoryExpires = 5;
  // Ticks through three days: the first tick after start-up, then the first
  // after each midnight.
  const Date start = clock_.Today();
  while (clock_.Today() < start + 3) {
    scheduler_->RunHistoryExpiry();
    clock_.Advance(15 * kOneMinute);
  }
  EXPECT_EQ(log_.CountOf("History"), 3);
  EXPECT_EQ(log_.events.front(),
            (std::pair<std::string, std::string>{"History", "Checked for tasks needing removal"}));
  EXPECT_EQ(refreshes_, 3);
}

// With HistoryExpires left unset, even a copy from 2000 stays, and the pass writes no log line and
// sends no refresh.
TEST_F(HistoryTest, ZeroDaysChecksNothing) {
  Add(Copy(1, MakeDate(1, 1, 2000)));
  scheduler_->RunHistoryExpiry();
  EXPECT_TRUE(Task(1).has_value());
  EXPECT_TRUE(log_.events.empty());
  EXPECT_EQ(refreshes_, 0);
}

// The copy takes the date, time and advance-warn moment from the handled occurrence. It takes the
// message from the live task and gets the "(Skipped) " prefix before the description, cut to fit
// the field.
TEST_F(HistoryTest, CopyKeepsTheOccurrenceItRecords) {
  Schedule task = CustomTask(4, "A long description that fills the field", clock_.Today() + 1,
                             HM(9, 0));
  task.AdvanceWarnDate = clock_.Today() + 1;
  task.Message = "text";
  Add(task);
  Table<Schedule> table(db());
  table.rec.ID = 4;
  ASSERT_TRUE(table.Get(Schedule::KeyID).ok());
  const HandledOccurrence occurrence{clock_.Today(), HM(9, 0), clock_.Today() - 1, HM(8, 0)};
  ASSERT_TRUE(AddHistoryCopy(table, db(), occurrence, /*task_skipped=*/true).ok());

  const std::optional<Schedule> copy = Task(5);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->Disabled && copy->Completed && copy->AdvanceWarned);
  EXPECT_EQ(copy->Date, clock_.Today());
  EXPECT_EQ(copy->AdvanceWarnDate, clock_.Today() - 1);
  EXPECT_EQ(copy->AdvanceWarnTime, HM(8, 0));
  EXPECT_EQ(copy->Description, "(Skipped) A long description that fills");
  EXPECT_EQ(copy->Message, "text");
  EXPECT_EQ(*Task(4), task);   // the live task is untouched
}

}  // namespace
}  // namespace vtsk
