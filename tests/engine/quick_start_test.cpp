/*
 * Tests the quick-start feature, which copies an existing task to run once after a short delay.
 * QuickStartMenu gives the menu text and QuickStartInterval turns a 1-based menu item into a
 * delay. QuickStart then adds a "Once" copy of the task, with a copy of its script rows, to the
 * store. The fixture is a file-backed ReminderStoreTest whose fake clock fixes "now". The tests
 * check which fields the copy keeps or resets, and that a failed script insert removes the copy
 * too.
 */
#include "engine/quick_start.h"

#include <gtest/gtest.h>

#include "tests/engine/reminder_store_fixture.h"

namespace vtsk {
namespace {

TEST(QuickStartMenu, ItemsMapToTheirIntervalsAndCancelToNothing) {
  EXPECT_EQ(QuickStartMenu(), "5 minutes|10 minutes|30 minutes|1 hour|2 hours|3 hours|-|Cancel");
  // Delays are in hundredths of a second, so item 1, five minutes, is 30000 and item 6, three
  // hours, is 1080000. Cancel, 0 (the menu was closed), and any number past the last item give no
  // delay.
  const std::pair<int, std::optional<Time>> cases[] = {
      {1, 30000}, {2, 60000}, {3, 180000}, {4, 360000}, {5, 720000}, {6, 1080000},
      {7, std::nullopt},   // Cancel
      {0, std::nullopt},   // menu closed
      {8, std::nullopt},  {-1, std::nullopt},
  };
  for (const auto& [item, interval] : cases) EXPECT_EQ(QuickStartInterval(item), interval) << item;
}

// A weekly task with everything a copy must or must not take over.
Schedule Weekly() {
  Schedule t;
  t.ID = 4;
  t.User = "ann";
  t.TaskType = "Both";
  t.Category = "Work";
  t.Description = "Weekly report";
  t.Command = "/usr/bin/report";
  t.Path = "/home/ann";
  t.ScheduleType = "Day of Week";
  t.Monday = true;
  t.Date = MakeDate(3, 4, 2024);
  t.Time = HMS(8, 0, 0);
  t.SkipNextTime = true;
  t.Alarm = true;
  t.AlarmFile = "BEEP";
  t.Warn = true;
  t.AdvanceWarnDate = MakeDate(3, 3, 2024);
  t.AdvanceWarnTime = HMS(8, 0, 0);
  t.AdvanceWarned = true;
  t.UserSkip = true;
  t.Disabled = true;
  t.Completed = true;
  t.Skipped = true;
  t.ExceptWeekends = true;
  t.ExceptionLink = 9;
  t.Message = "Send it to Bob";
  return t;
}

// Adds helpers for writing one keystroke script item and for reading back the items that belong to
// one task.
class QuickStartTest : public ReminderStoreTest {
 protected:
  void AddScriptItem(std::int32_t task, std::int32_t sequence, std::string keys) {
    Scripting item;
    item.ID = task;
    item.Sequence = sequence;
    item.Action = "Send Keystrokes";
    item.Keystrokes = std::move(keys);
    Add(item);
  }
  std::vector<Scripting> ScriptOf(std::int32_t task) {
    std::vector<Scripting> items;
    // Reads every script row in key order and keeps those whose ID names the task, so other tasks'
    // items are left out.
    for (const Scripting& s : All<Scripting>(Scripting::KeyID))
      if (s.ID == task) items.push_back(s);
    return items;
  }
};

TEST_F(QuickStartTest, ThreeHoursAt22_30IsACopyAt01_30_01TheNextDayWithItsScript) {
  // Given task 4 with a two-item script (and task 5 with one of its own),
  // "3 hours" at 22:30 adds task 6: a "Once" copy due 01:30:01 tomorrow that
  // will run (not passed over, no pending warning) and owns a copy of the
  // script; task 4 is unchanged.
  const Schedule original = Weekly();
  Add(original);
  Schedule other;
  other.ID = 5;
  Add(other);
  AddScriptItem(4, 1, "abc");
  AddScriptItem(4, 2, "{Enter}");
  AddScriptItem(5, 1, "not mine");
  // Three hours from 22:30 crosses midnight, so the copy's date must move to the next day.
  clock_.Set(MakeDate(3, 1, 2024), HMS(22, 30, 0));

  std::int32_t id = 0;
  ASSERT_TRUE(QuickStart(db(), original, clock_, *QuickStartInterval(6), &id).ok());

  EXPECT_EQ(id, 6);
  // The copy keeps everything else from the original, but becomes a one-off with no skip, warning,
  // completion or exception link carried over. It is due one second after 22:30 plus three hours.
  Schedule want = original;
  want.ID = 6;
  want.ScheduleType = "Once";
  want.Date = MakeDate(3, 2, 2024);
  want.Time = HMS(1, 30, 1);
  want.SkipNextTime = false;
  want.AdvanceWarnDate = 0;
  want.AdvanceWarnTime = 0;
  want.AdvanceWarned = false;
  want.Disabled = false;
  want.Completed = false;
  want.Skipped = false;
  want.ExceptionLink = 0;
  EXPECT_EQ(Task(6), want);
  EXPECT_EQ(Task(4), original);
  const std::vector<Scripting> copied = ScriptOf(6);
  ASSERT_EQ(copied.size(), 2u);
  EXPECT_EQ(copied[0].Keystrokes, "abc");
  EXPECT_EQ(copied[1].Keystrokes, "{Enter}");
  EXPECT_EQ(copied[1].Sequence, 2);
  // The original's own two script items are still there after their copies are added.
  EXPECT_EQ(ScriptOf(4).size(), 2u);
  EXPECT_FALSE(db().InTransaction());
}

TEST_F(QuickStartTest, AScriptItemThatCannotBeCopiedTakesTheCopyBackWithIt) {
  const Schedule original = Weekly();
  Add(original);
  AddScriptItem(4, 1, "abc");
  // Each insert into Scripting now fails, so the copy's script cannot be written after its
  // Schedule row.
  RefuseInserts("Scripting");
  EXPECT_FALSE(QuickStart(db(), original, clock_, kOneHour).ok());
  // Only the original task remains, so the Schedule copy was rolled back with the failed script,
  // and no transaction is left open.
  EXPECT_EQ(All<Schedule>(Schedule::KeyID).size(), 1u);
  EXPECT_EQ(ScriptOf(4).size(), 1u);
  EXPECT_FALSE(db().InTransaction());
}

}  // namespace
}  // namespace vtsk
