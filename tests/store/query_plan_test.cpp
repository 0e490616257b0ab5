// Every statement that a key can serve must be served by it: at a million
// tasks a scan of the table costs a tenth of a second per statement. The
// statements the store runs are captured as it runs them and each is checked
// with EXPLAIN QUERY PLAN.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "platform/fake/fake_dialogs.h"
#include "store/relations.h"
#include "store/store.h"
#include "store/table.h"
#include "store/task_numbers.h"

namespace vtsk {
namespace {

// The plan lines of `sql` that read a whole table rather than an index.
std::vector<std::string> TableScans(sqlite3* db, const std::string& sql) {
  std::vector<std::string> scans;
  sqlite3_stmt* plan = nullptr;
  const int rc = sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &plan, nullptr);
  EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
  while (rc == SQLITE_OK && sqlite3_step(plan) == SQLITE_ROW) {
    const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(plan, 3));
    if (detail.rfind("SCAN ", 0) == 0 && detail.find(" USING ") == std::string::npos &&
        detail != "SCAN CONSTANT ROW")
      scans.push_back(detail);
  }
  sqlite3_finalize(plan);
  return scans;
}

class QueryPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3_trace_v2(db(), SQLITE_TRACE_STMT, &QueryPlanTest::Trace, &statements_);
  }

  static int Trace(unsigned, void* context, void* statement, void*) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql != nullptr) static_cast<std::set<std::string>*>(context)->insert(sql);
    return 0;
  }

  sqlite3* db() { return store_->Main().handle(); }

  template <class R>
  void AddRow(R row) {
    Table<R> table(*store_);
    table.rec = row;
    ASSERT_TRUE(table.Add().ok());
  }

  std::unique_ptr<Store> store_ = Store::Create("", true);
  std::set<std::string> statements_;
  FakeDialogs dialogs_;
};

TEST_F(QueryPlanTest, NumberingCountingAndTheRelationsUseTheirKeys) {
  Schedule task;
  task.ID = 7;
  task.Category = "Work";
  AddRow(task);
  Scripting item;
  item.ID = 7;
  item.Sequence = 1;
  AddRow(item);
  Link link;
  link.ID = 7;
  link.ClientID = 3;
  AddRow(link);
  Contact contact;
  contact.ClientID = 3;
  contact.ContactCategory = "Friends";
  AddRow(contact);
  Categories category;
  category.Category = "Work";
  AddRow(category);
  ContactCategories kind;
  kind.ContactCategory = "Friends";
  AddRow(kind);
  statements_.clear();

  std::int32_t id = 0;
  ASSERT_TRUE(NextScheduleId(store_->Main(), &id).ok());
  EXPECT_EQ(id, 8);
  EXPECT_EQ(Table<Schedule>(*store_).Count(), 1);
  EXPECT_EQ(Table<Scripting>(*store_).Count(), 1);
  EXPECT_EQ(Table<Link>(*store_).Count(), 1);
  EXPECT_EQ(Table<Todo>(*store_).Count(), 0);

  // Renaming and removing what is in use is refused after a look at the children.
  Table<Categories> categories(*store_);
  categories.SetFirst(Categories::KeyCategory);
  ASSERT_TRUE(categories.Next().ok());
  EXPECT_FALSE(RelationalDelete(categories, dialogs_).ok());
  categories.rec.Category = "Home";
  EXPECT_FALSE(RelationalUpdate(categories, dialogs_, "").ok());
  Table<ContactCategories> kinds(*store_);
  kinds.SetFirst(ContactCategories::KeyContactCategories);
  ASSERT_TRUE(kinds.Next().ok());
  EXPECT_FALSE(RelationalDelete(kinds, dialogs_).ok());
  kinds.rec.ContactCategory = "Family";
  EXPECT_FALSE(RelationalUpdate(kinds, dialogs_, "").ok());

  // Children follow a new number and go with their parent.
  Table<Contact> contacts(*store_);
  contacts.SetFirst(Contact::KeyClientID);
  ASSERT_TRUE(contacts.Next().ok());
  contacts.rec.ClientID = 4;
  ASSERT_TRUE(RelationalUpdate(contacts, dialogs_, "").ok());
  Table<Schedule> tasks(*store_);
  tasks.SetFirst(Schedule::KeyID);
  ASSERT_TRUE(tasks.Next().ok());
  tasks.rec.ID = 9;
  ASSERT_TRUE(RelationalUpdate(tasks, dialogs_, "").ok());
  ASSERT_TRUE(RelationalDelete(tasks, dialogs_).ok());
  ASSERT_TRUE(RelationalDelete(contacts, dialogs_).ok());
  EXPECT_EQ(Table<Scripting>(*store_).Count(), 0);
  EXPECT_EQ(Table<Link>(*store_).Count(), 0);

  int checked = 0;
  for (const std::string& sql : statements_) {
    if (sql.rfind("SELECT", 0) != 0 && sql.rfind("UPDATE", 0) != 0 &&
        sql.rfind("DELETE", 0) != 0)
      continue;
    ++checked;
    EXPECT_EQ(TableScans(db(), sql), std::vector<std::string>{}) << sql;
  }
  EXPECT_GT(checked, 10);

  // Nor may a statement be prepared again at each run: SQLite does that when
  // it has to look at a bound value to see that a partial index applies.
  for (sqlite3_stmt* statement = sqlite3_next_stmt(db(), nullptr); statement != nullptr;
       statement = sqlite3_next_stmt(db(), statement))
    EXPECT_EQ(sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0), 0)
        << sqlite3_sql(statement);
}

TEST_F(QueryPlanTest, TheTriggerRemovingATasksChildrenUsesTheirKeys) {
  sqlite3_stmt* read = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db(),
                               "SELECT sql FROM sqlite_master WHERE type='trigger' AND "
                               "tbl_name='Schedule' AND sql LIKE '%<>0%'",
                               -1, &read, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
  std::string trigger = reinterpret_cast<const char*>(sqlite3_column_text(read, 0));
  sqlite3_finalize(read);
  // The statements between BEGIN and END, with the removed row's number as ?1.
  std::string body = trigger.substr(trigger.find(" BEGIN ") + 7);
  body = body.substr(0, body.rfind("END"));
  for (std::size_t at; (at = body.find("old.\"ID\"")) != std::string::npos;)
    body.replace(at, 8, "?1");
  int checked = 0;
  for (std::size_t start = 0, end; (end = body.find(';', start)) != std::string::npos;
       start = end + 1) {
    const std::string sql = body.substr(start, end - start);
    ++checked;
    EXPECT_EQ(TableScans(db(), sql), std::vector<std::string>{}) << sql;
  }
  EXPECT_EQ(checked, 2);
}

TEST_F(QueryPlanTest, ATaskNumberedZeroStillTakesItsChildren) {
  Schedule task;   // number 0: in no key, but its children are still its own
  AddRow(task);
  for (int sequence : {0, 1}) {
    Scripting item;
    item.Sequence = sequence;
    AddRow(item);
  }
  Table<Schedule> tasks(*store_);
  ASSERT_TRUE(tasks.Reget(1).ok());   // the first row added
  ASSERT_TRUE(RelationalDelete(tasks, dialogs_).ok());
  EXPECT_EQ(Table<Scripting>(*store_).Count(), 0);
}

}  // namespace
}  // namespace vtsk
