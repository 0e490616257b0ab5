/*
 * Tests for SnoozeTask, which turns a reminder into a one-time Display Message task due ten
 * minutes after the given moment, and for Snooze, which stores that task in the database. Snooze
 * takes the clock's current moment and uses the table's highest ID plus one as it stands at insert
 * time, even if another connection added rows after this one read the table. It reports the ID it
 * gave. A failed insert returns the insert error, leaves no transaction open and adds no row.
 */
#include "engine/snooze.h"

#include <gtest/gtest.h>

#include "tests/engine/reminder_store_fixture.h"

namespace vtsk {
namespace {

Reminder Sample() {
  Reminder r;
  r.title = "Call the dentist";
  r.text = "Ask about Tuesday's appointment";
  r.alarm_file = "/usr/share/sounds/alarm.oga";
  // The leading blank matches what ShowTaskMessage gives for a reply path. Per the expected task
  // below, the reply folder is not copied into the snooze task.
  r.reply_folder = " /home/ann/inbox";
  return r;
}

class SnoozeTest : public ReminderStoreTest {};

TEST_F(SnoozeTest, DueTenMinutesLaterRolledPastMidnight) {
  struct Case { Time now; Date want_date; Time want_time; };
  const Date today = MakeDate(3, 1, 2024);
  // 23:49:59 plus ten minutes stays on the same day at 23:59:59. From 23:50:00 the time wraps to
  // 00:00:00 and the date moves to the next day.
  const Case cases[] = {
      {HMS(9, 0, 0), today, HMS(9, 10, 0)},
      {HMS(23, 49, 59), today, HMS(23, 59, 59)},
      {HMS(23, 50, 0), today + 1, HMS(0, 0, 0)},
      {HMS(23, 55, 0), today + 1, HMS(0, 5, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    const Schedule task = SnoozeTask(Sample(), {today, c.now});
    EXPECT_EQ(task.Date, c.want_date);
    EXPECT_EQ(task.Time, c.want_time);
  }
}

TEST_F(SnoozeTest, At23_55AddsAOnceTaskAt00_05TheNextDayAndNothingElse) {
  // Given task 7 in the table, snoozing at 23:55:00 adds task 8, a snooze
  // reminder at 00:05:00 on 2 March with only the snooze fields set.
  Schedule existing;
  existing.ID = 7;
  existing.Description = "Other";
  Add(existing);
  clock_.Set(MakeDate(3, 1, 2024), HMS(23, 55, 0));

  std::int32_t id = 0;
  ASSERT_TRUE(Snooze(db(), Sample(), clock_, &id).ok());

  // The new ID is one above the highest existing ID, 7.
  EXPECT_EQ(id, 8);
  Schedule want;
  want.ID = 8;
  want.Message = "Ask about Tuesday's appointment";
  want.TaskType = "Display Message";
  want.Category = "Snooze";
  want.Description = "Call the dentist";
  want.ScheduleType = "Once";
  want.Date = MakeDate(3, 2, 2024);
  want.Time = HMS(0, 5, 0);
  want.SkipIfMissed = true;
  EXPECT_EQ(Task(8), want);   // no alarm, no user, no path, no advance warning
  EXPECT_FALSE(db().InTransaction());
}

// The other connection adds task 8 after this one has fetched its rows, so Snooze must read the
// highest ID again when it inserts, which gives 9.
TEST_F(SnoozeTest, TakesTheNumberAfterOneAddedMeanwhileByAnotherConnection) {
  Schedule existing;
  existing.ID = 7;
  Add(existing);
  // This connection has read the table (and fetched its rows) before the
  // other process adds task 8.
  ASSERT_EQ(All<Schedule>(Schedule::KeyID).size(), 1u);
  std::unique_ptr<Database> other = SecondConnection();
  ASSERT_NE(other, nullptr);
  Schedule theirs;
  theirs.ID = 8;
  theirs.Description = "Theirs";
  Add(*other, theirs);

  std::int32_t id = 0;
  ASSERT_TRUE(Snooze(db(), Sample(), clock_, &id).ok());

  EXPECT_EQ(id, 9);
  EXPECT_EQ(Task(8)->Description, "Theirs");
  EXPECT_EQ(Task(9)->Category, "Snooze");
}

TEST_F(SnoozeTest, AFailedAddReturnsTheInsertErrorAndLeavesNoRow) {
  // The fixture makes inserts into Schedule fail with an error whose text mentions "disk full".
  // Snooze must pass that text through and roll back.
  RefuseInserts("Schedule");
  Status s = Snooze(db(), Sample(), clock_);
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.text().find("disk full"), std::string::npos) << s.text();
  EXPECT_FALSE(db().InTransaction());
  EXPECT_TRUE(All<Schedule>(Schedule::KeyID).empty());
}

}  // namespace
}  // namespace vtsk
