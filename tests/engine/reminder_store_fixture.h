#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/calendar.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/temp_folder.h"

namespace vtsk {

inline Time HMS(int hours, int minutes, int seconds) {
  return hours * kOneHour + minutes * kOneMinute + seconds * 100 + 1;
}

// The real store in a file (so that a second connection can share it), a
// clock standing at Friday 1 March 2024, 09:00.
class ReminderStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = Store::Create(folder_.path());
    ASSERT_NE(store_, nullptr);
    for (TableId id : {TableId::kSchedule, TableId::kScripting, TableId::kLink, TableId::kTodo}) {
      ASSERT_TRUE(OpenTable(*store_, id, {}, dialogs_, terminator_).ok());
    }
  }

  Database& db() { return store_->Main(); }

  // Another process's connection to the same file.
  std::unique_ptr<Database> SecondConnection() {
    std::unique_ptr<Database> other;
    EXPECT_TRUE(Database::Open(store_->PathOf(TableId::kSchedule), &other).ok());
    return other;
  }

  template <class R>
  void Add(Database& on, const R& row) {
    Table<R> table(on);
    table.rec = row;
    ASSERT_TRUE(table.Add().ok());
  }
  template <class R>
  void Add(const R& row) { Add(db(), row); }

  template <class R>
  std::vector<R> All(typename R::Key key) {
    std::vector<R> rows;
    Table<R> table(db());
    table.SetFirst(key);
    while (table.Next().ok()) rows.push_back(table.rec);
    return rows;
  }

  std::optional<Schedule> Task(std::int32_t id) {
    Table<Schedule> table(db());
    table.rec.ID = id;
    if (!table.Get(Schedule::KeyID).ok()) return std::nullopt;
    return table.rec;
  }

  // Makes every insert into `table` on this connection fail, as a full disk
  // or a refused write would.
  void RefuseInserts(const char* table) {
    ASSERT_TRUE(db().Exec(std::string("CREATE TEMP TRIGGER refuse BEFORE INSERT ON \"") + table +
                          "\" BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .ok());
  }

  test_support::TempFolder folder_;
  FakeClock clock_{MakeDate(3, 1, 2024), HMS(9, 0, 0)};
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  std::unique_ptr<Store> store_;
};

}  // namespace vtsk
