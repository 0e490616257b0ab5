/*
 * Builds a fresh in-memory store with the schedule, holidays, scripting and link tables open, and
 * a Scheduler over it whose every seam is a fake owned by the fixture. Tests put rows in with Add
 * and AddHoliday, read them back with Task, AllTasks and HistoryCopies, and inspect the fakes
 * afterwards. SetUp may be called again inside a test to start over on an empty store; it drops
 * the scheduler before the store that scheduler reads from.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/engine_options.h"
#include "engine/engine_seams.h"
#include "engine/scheduler.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/engine/engine_fakes.h"
#include "tests/schedule_rows.h"

namespace vtsk {

// The added 1 keeps any time built here from being 0: HM(0, 0) is 1, and HM(9, 0) is 9 * kOneHour
// + 1.
inline Time HM(int hours, int minutes) { return hours * kOneHour + minutes * kOneMinute + 1; }

// A task repeating every `every` units ("day(s)", "minute(s)", ...).
inline Schedule CustomTask(std::int32_t id, std::string description, Date date, Time time,
                           int every = 1, std::string unit = "day(s)") {
  // Every other field keeps its default; the command differs per task, for example "prog3" for id
  // 3.
  Schedule task;
  task.ID = id;
  task.TaskType = "Run Program";
  task.Description = std::move(description);
  task.Command = "prog" + std::to_string(id);
  task.ScheduleType = "Custom";
  task.Every = every;
  task.EveryType = std::move(unit);
  task.Date = date;
  task.Time = time;
  return task;
}

// The real store in memory, the engine on fakes, a clock standing at
// Friday 1 March 2024, 09:00.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    // This must come before the store is replaced, or the scheduler would outlive the tables it
    // reads.
    scheduler_.reset();   // its tables live on the old store
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_NE(store_, nullptr);
    for (TableId id : {TableId::kSchedule, TableId::kHolidays, TableId::kScripting,
                       TableId::kLink}) {
      // An ASSERT here ends only SetUp, so a table that fails to open leaves scheduler_ null for
      // the rest of the test.
      ASSERT_TRUE(OpenTable(*store_, id, {}, dialogs_, terminator_).ok());
    }
    scheduler_ = std::make_unique<Scheduler>(db(), seams(), options_);
  }

  Database& db() { return store_->Main(); }
  // The braced values are positional, so their order must follow EngineSeams.
  EngineSeams seams() {
    return {clock_, dialogs_, shell_, sound_, frame_, log_, reminders_, scripts_, monitor_,
            refresh_};
  }

  void Add(const Schedule& task) {
    Table<Schedule> table(db());
    table.rec = task;
    // A failure here returns from Add only; the test itself runs on, with the failing task's ID in
    // the message.
    ASSERT_TRUE(table.Add().ok()) << task.ID;
  }
  void AddHoliday(Date date, bool annual = false, std::string name = "Holiday") {
    Table<Holidays> table(db());
    table.rec.HolidayDate = date;
    table.rec.Holiday = std::move(name);
    table.rec.Annual = annual;
    ASSERT_TRUE(table.Add().ok());
  }
  std::optional<Schedule> Task(std::int32_t id) { return test_support::TaskById(db(), id); }
  // Every row in task-number order.
  std::vector<Schedule> AllTasks() { return test_support::AllTaskRows(db()); }
  std::vector<Schedule> HistoryCopies() {
    std::vector<Schedule> rows;
    // A row counts as a history copy only when both flags are set.
    for (const Schedule& s : AllTasks())
      if (s.Disabled && s.Completed) rows.push_back(s);
    return rows;
  }
  std::vector<std::string> OpenedFiles() const {
    std::vector<std::string> files;
    for (const auto& call : shell_.opened) files.push_back(call.file);
    return files;
  }

  Date Friday1March() const { return MakeDate(3, 1, 2024); }

  FakeClock clock_{MakeDate(3, 1, 2024), HM(9, 0)};
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  FakeShell shell_;
  FakeSound sound_;
  FakeFrame frame_;
  RecordingEventLog log_;
  FakeReminders reminders_;
  FakeTaskScripts scripts_;
  FakeWindowMonitor monitor_;
  ScheduleRefresh refresh_;
  EngineOptions options_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Scheduler> scheduler_;
};

}  // namespace vtsk
