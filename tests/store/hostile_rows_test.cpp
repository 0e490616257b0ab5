// Rows written into the file by other tools: a text where a number belongs
// must neither be stored nor make a walk in key order go round forever.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/fake/fake_dialogs.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "store/table_sql.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

using test_support::TempFolder;

std::vector<std::string> Column(sqlite3* db, const std::string& sql) {
  std::vector<std::string> out;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    out.push_back(text ? text : "");
  }
  sqlite3_finalize(statement);
  return out;
}

// The task numbers met walking `key` from the start (forward) or the end,
// stopping after `cap` rows so that a walk that goes round fails the test.
std::vector<int> Walk(Table<Schedule>& tasks, Schedule::Key key, bool forward, int cap = 20) {
  std::vector<int> ids;
  if (forward) {
    tasks.SetFirst(key);
  } else {
    tasks.SetLast(key);
  }
  while (static_cast<int>(ids.size()) < cap && (forward ? tasks.Next() : tasks.Previous()).ok())
    ids.push_back(tasks.rec.ID);
  return ids;
}

TEST(HostileRowsTest, AValueOfTheWrongTypeIsRefusedAtWrite) {
  auto store = Store::Create("", true);
  Table<Schedule> tasks(*store);
  tasks.rec.ID = 1;
  tasks.rec.Date = 100;
  ASSERT_TRUE(tasks.Add().ok());
  struct Case {
    const char* sql;
    bool accepted;
    const char* date_after;
  };
  const std::vector<Case> cases = {
      {"UPDATE Schedule SET Date='abc'", false, "100"},
      {"UPDATE Schedule SET Date=7.5", false, "100"},
      {"UPDATE Schedule SET Date=NULL", false, "100"},
      {"UPDATE Schedule SET Date=x'01'", false, "100"},
      {"UPDATE Schedule SET Date='12'", true, "12"},   // a whole number in text is one
      {"UPDATE Schedule SET Date=13.0", true, "13"},
  };
  sqlite3* db = store->Main().handle();
  for (const Case& c : cases) {
    EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr) == SQLITE_OK, c.accepted)
        << c.sql;
    EXPECT_EQ(Column(db, "SELECT typeof(Date) || ' ' || Date FROM Schedule"),
              std::vector<std::string>{std::string("integer ") + c.date_after})
        << c.sql;
  }
}

TEST(HostileRowsTest, AWalkLeavesOutRowsWhoseKeyIsNoWholeNumber) {
  // A table as a layout without type checks left it: the walk must still end.
  Database db;
  ASSERT_TRUE(db.OpenFile(":memory:").ok());
  std::string create = CreateTableSql(ShapeOf(TableId::kSchedule), "Schedule");
  create.erase(create.rfind(" STRICT"));
  ASSERT_TRUE(db.Exec(create).ok());
  for (const KeySql& key : SqlOf(TableId::kSchedule).keys) ASSERT_TRUE(db.Exec(key.create_index).ok());
  ASSERT_TRUE(db.Exec("INSERT INTO Schedule(ID,Date,Time) VALUES(1,5,1),(2,'abc',1),(3,7.5,1),"
                      "(4,9,1),(5,x'09',1),(6,9,'noon')")
                  .ok());
  Table<Schedule> tasks(db);
  EXPECT_EQ(Walk(tasks, Schedule::KeyDate, true), (std::vector<int>{1, 4}));
  EXPECT_EQ(Walk(tasks, Schedule::KeyDate, false), (std::vector<int>{4, 1}));
  EXPECT_EQ(Walk(tasks, Schedule::KeyID, true), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_GT(db.UnreadableRows(), 0);
}

class ConversionTest : public ::testing::Test {
 protected:
  void MakeOldFile(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "VTSK.TPS").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  TempFolder folder_;
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
};

TEST_F(ConversionTest, RowsThatCannotBeKeptUnchangedAreSetAsideAndReported) {
  MakeOldFile(
      "CREATE TABLE Schedule(ID INTEGER, Description TEXT, Date INTEGER, Time INTEGER);"
      "INSERT INTO Schedule VALUES(1,'kept',5,1),(2,'text date','abc',1),(3,'fraction',7.5,1),"
      "(4,'number as text','9',1),(5,'blank date','',1);"
      "CREATE TABLE Categories(Category TEXT COLLATE NOCASE);"
      "INSERT INTO Categories VALUES('Büro'),('BÜRO'),('Home');");
  auto store = Store::Create(folder_.path());
  ASSERT_TRUE(OpenTable(*store, TableId::kSchedule, {}, dialogs_, terminator_).ok());
  EXPECT_FALSE(terminator_.terminated);

  Table<Schedule> tasks(*store);
  EXPECT_EQ(Walk(tasks, Schedule::KeyID, true), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(Walk(tasks, Schedule::KeyDate, true), (std::vector<int>{5, 1, 4}));
  sqlite3* db = store->Main().handle();
  EXPECT_EQ(Column(db, "SELECT ID || ' ' || typeof(Date) || ' ' || Date FROM Schedule_SetAside "
                       "ORDER BY OldRowid"),
            (std::vector<std::string>{"2 text abc", "3 real 7.5"}));
  // "Büro" and "BÜRO" are one key value now: the second is set aside.
  EXPECT_EQ(Column(db, "SELECT Category FROM Categories ORDER BY rowid"),
            (std::vector<std::string>{"Büro", "Home"}));
  EXPECT_EQ(Column(db, "SELECT Category FROM Categories_SetAside"),
            std::vector<std::string>{"BÜRO"});

  ASSERT_EQ(dialogs_.shown.size(), 2u);
  for (const MessageBoxRequest& box : dialogs_.shown) EXPECT_EQ(box.caption, "File Conversion");
  EXPECT_EQ(dialogs_.shown[0].text.rfind("1 record(s) of VTSK\\!Categories could not be", 0), 0u)
      << dialogs_.shown[0].text;
  EXPECT_NE(dialogs_.shown[0].text.find("to the table Categories_SetAside of "), std::string::npos);
  EXPECT_EQ(dialogs_.shown[1].text.rfind("2 record(s) of VTSK\\!S could not be", 0), 0u)
      << dialogs_.shown[1].text;

  // Converted once: the next start asks nothing.
  store.reset();
  dialogs_.shown.clear();
  store = Store::Create(folder_.path());
  ASSERT_TRUE(OpenTable(*store, TableId::kSchedule, {}, dialogs_, terminator_).ok());
  EXPECT_TRUE(dialogs_.shown.empty());
}

// What another program (the sqlite3 shell) can do with the file without the
// store's collation: read plainly, write what touches no text key; anything
// that would have to order text keys is refused before it changes a byte,
// so such a tool cannot leave a key out of order.
TEST_F(ConversionTest, AnotherToolReadsTheFileButCannotDisorderItsTextKeys) {
  {
    auto store = Store::Create(folder_.path());
    ASSERT_TRUE(OpenTable(*store, TableId::kSchedule, {}, dialogs_, terminator_).ok());
    Table<Schedule> tasks(*store);
    for (int id : {1, 2}) {
      tasks.Clear();
      tasks.rec.ID = id;
      tasks.rec.Category = "Büro";
      tasks.rec.Date = 100;
      ASSERT_TRUE(tasks.Add().ok());
    }
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder_ / "VTSK.TPS").c_str(), &db), SQLITE_OK);
  struct Case {
    const char* sql;
    bool works;
  };
  const std::vector<Case> cases = {
      {"SELECT ID, Category, Date FROM Schedule", true},
      {"SELECT count(*) FROM Schedule", true},
      {"UPDATE Schedule SET Message='note' WHERE rowid=1", true},   // in no key
      {"UPDATE Schedule SET Disabled=1 WHERE rowid=1", true},       // number keys only
      {"INSERT INTO Link(ID,ClientID) VALUES(5,6)", true},
      {"SELECT Category FROM Schedule ORDER BY Category", false},
      {"SELECT ID FROM Schedule WHERE Category='büro'", false},
      {"UPDATE Schedule SET Description='x' WHERE rowid=1", false},
      {"UPDATE Schedule SET Date='abc'", false},
      {"DELETE FROM Schedule WHERE rowid=2", false},
      {"PRAGMA integrity_check", false},
      {"VACUUM", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr) == SQLITE_OK, c.works) << c.sql;
  EXPECT_EQ(Column(db, "SELECT typeof(Date) || Date FROM Schedule"),
            (std::vector<std::string>{"integer100", "integer100"}));
  sqlite3_close(db);

  // The store finds the file as sound as it left it.
  auto store = Store::Create(folder_.path());
  ASSERT_TRUE(OpenTable(*store, TableId::kSchedule, {}, dialogs_, terminator_).ok());
  EXPECT_EQ(Column(store->Main().handle(), "PRAGMA integrity_check"),
            std::vector<std::string>{"ok"});
  EXPECT_EQ(Table<Schedule>(*store).Count(), 2);
}

}  // namespace
}  // namespace vtsk
