/*
 * Sets up tests of the task engine over an in-memory Store with the Schedule, Holidays, Scripting,
 * Link and TagFile tables open, a fake clock, fake dialogs and a fake terminator. Helpers add
 * tasks, holidays and script lines through Table, read rows back, and run one-value SQL counts.
 * InjectScheduleFailures places SQLite temp triggers on Schedule that ask a test-supplied rule
 * whether to abort each insert or update. store_ is built in SetUp, so db() and every helper can
 * only be used after SetUp.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/exceptions.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "store/open_table.h"
#include "store/scripting.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/schedule_rows.h"

namespace vtsk {

// Adds 1 past the hours and minutes, so 9:00 is 9 * kOneHour + 1; the time-entry cases show
// midnight read as 1 and a blank time as 0.
inline Time HM(int hours, int minutes) { return hours * kOneHour + minutes * kOneMinute + 1; }

// A weekly task on the given weekday flags (Sunday first), "Display Message".
inline Schedule WeeklyTask(std::int32_t id, std::string description, Date date, Time time) {
  Schedule task;
  task.ID = id;
  task.TaskType = "Display Message";
  task.Description = std::move(description);
  task.ScheduleType = "Day of Week";
  // All seven weekday flags are set, so this task's day-of-week rule matches every day.
  task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday =
      task.Saturday = true;
  task.Date = date;
  task.Time = time;
  return task;
}

// The real store in memory, fakes for the world, the clock at Friday 1 March
// 2024, 09:00.
class TasksTest : public testing::Test {
 protected:
  void SetUp() override {
    // An empty path with in_memory true gives a store that needs no folder and is gone when store_
    // is reset.
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_NE(store_, nullptr);
    for (TableId id : {TableId::kSchedule, TableId::kHolidays, TableId::kScripting,
                       TableId::kLink, TableId::kTagFile}) {
      // ASSERT inside the loop ends SetUp at the first table that fails to open.
      ASSERT_TRUE(OpenTable(*store_, id, {}, dialogs_, terminator_).ok());
    }
  }

  Database& db() { return store_->Main(); }

  void Add(const Schedule& task) {
    Table<Schedule> table(db());
    table.rec = task;
    ASSERT_TRUE(table.Add().ok()) << task.ID;
  }
  void AddHoliday(Date date, bool annual = false) {
    Table<Holidays> table(db());
    table.rec.HolidayDate = date;
    table.rec.Holiday = "Holiday";
    table.rec.Annual = annual;
    ASSERT_TRUE(table.Add().ok());
  }
  void AddScriptLine(std::int32_t id, std::int32_t sequence, std::string keys) {
    Table<Scripting> table(db());
    table.rec.ID = id;
    table.rec.Sequence = sequence;
    table.rec.Action = "Send Keystrokes";
    table.rec.Keystrokes = std::move(keys);
    ASSERT_TRUE(table.Add().ok());
  }
  std::optional<Schedule> Task(std::int32_t id) { return test_support::TaskById(db(), id); }
  std::vector<Schedule> AllTasks() { return test_support::AllTaskRows(db()); }
  std::vector<std::string> ScriptOf(std::int32_t id) {
    std::vector<std::string> keys;
    Table<Scripting> table(db());
    table.SetFirst(Scripting::KeyID);
    while (table.Next().ok())
      if (table.rec.ID == id) keys.push_back(table.rec.Keystrokes);
    return keys;
  }
  // Reads column 0 of the first result row; it gives -1 when the statement returns no row.
  std::int64_t Count(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db().handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    std::int64_t n = -1;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  }

  // Makes the store refuse writes to Schedule: `fail` is asked for each
  // inserted or updated row ("insert"/"update", the new row's schedule type
  // and exception link) and refuses the write when it returns true.
  using FailRule = std::function<bool(const std::string& kind, const std::string& schedule_type,
                                      std::int64_t exception_link)>;
  // fail_ is stored before the function is registered so every trigger call finds the rule. The
  // SQL function gets this as user data and returns 1 to refuse. The triggers pass the kind
  // exactly as written in the trigger text ("INSERT" or "UPDATE").
  void InjectScheduleFailures(FailRule fail) {
    fail_ = std::move(fail);
    ASSERT_EQ(sqlite3_create_function(
                  db().handle(), "vtsk_inject", 3, SQLITE_UTF8, this,
                  [](sqlite3_context* ctx, int, sqlite3_value** args) {
                    auto* self = static_cast<TasksTest*>(sqlite3_user_data(ctx));
                    const auto text = [&](int i) {
                      const auto* t = sqlite3_value_text(args[i]);
                      // A NULL column value is passed to the rule as an empty string.
                      return std::string(t ? reinterpret_cast<const char*>(t) : "");
                    };
                    const bool refuse =
                        self->fail_ && self->fail_(text(0), text(1), sqlite3_value_int64(args[2]));
                    sqlite3_result_int(ctx, refuse ? 1 : 0);
                  },
                  nullptr, nullptr),
              SQLITE_OK);
    for (const char* kind : {"INSERT", "UPDATE"}) {
      // TEMP triggers are seen only on this connection. RAISE(ABORT) fails the statement that
      // fired it, so the store sees a failed write.
      const std::string sql = std::string("CREATE TEMP TRIGGER inject_") + kind + " BEFORE " +
                              kind + " ON main.Schedule WHEN vtsk_inject('" + kind +
                              "', NEW.ScheduleType, NEW.ExceptionLink) BEGIN SELECT "
                              "RAISE(ABORT, 'injected failure'); END";
      ASSERT_TRUE(db().Exec(sql).ok()) << sql;
    }
  }

  // Bundles the holidays table with the database, the fake clock and the fake dialogs for code
  // that applies schedule exceptions.
  ExceptionContext Exceptions(Table<Holidays>& holidays) {
    return {holidays, db(), clock_, dialogs_};
  }

  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const MessageBoxRequest& box : dialogs_.shown) captions.push_back(box.caption);
    return captions;
  }

  // Today is 1 March 2024 at 09:00 for every test; other dates in the tests are measured against
  // it.
  FakeClock clock_{MakeDate(3, 1, 2024), HM(9, 0)};
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  std::unique_ptr<Store> store_;
  // Empty until InjectScheduleFailures is called, which leaves every write allowed.
  FailRule fail_;
};

}  // namespace vtsk
