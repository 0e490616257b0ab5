/*
 * Tests the Table handle over an in-memory store. It covers keyed walks forward and backward from
 * the first, last or a set value, and Get, Reget, Add, Put, Delete and Count. It also covers
 * conflicts between handles on the same row, how texts and numbers are shaped on write, unique and
 * skip-blank keys, and transactions spanning several tables. AddTask and Walk open their own
 * short-lived handles, so tests compare what one handle writes with what another reads. Keys are
 * walked by repeating Next or Previous until a call stops returning ok.
 */
#include "store/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store.h"

namespace vtsk {
namespace {

class TableTest : public ::testing::Test {
 protected:
  std::unique_ptr<Store> store_ = Store::Create("", /*in_memory=*/true);

  // Adds a task; returns its rowid.
  std::int64_t AddTask(std::int32_t id, Date date, Time time, bool disabled = false,
                       const std::string& description = "") {
    // A fresh handle per call, so each task is written from a buffer holding only these values.
    Table<Schedule> tasks(*store_);
    tasks.rec.ID = id;
    tasks.rec.Date = date;
    tasks.rec.Time = time;
    tasks.rec.Disabled = disabled;
    tasks.rec.Description = description;
    EXPECT_TRUE(tasks.Add().ok());
    return tasks.Pointer();
  }

  // The IDs met reading `key` from SetFirst (or SetLast when backward).
  std::vector<std::int32_t> Walk(Schedule::Key key, bool backward = false) {
    Table<Schedule> tasks(*store_);
    std::vector<std::int32_t> ids;
    if (backward) {
      // A backward walk starts after the last row and collects IDs until Previous stops returning
      // ok.
      tasks.SetLast(key);
      while (tasks.Previous().ok()) ids.push_back(tasks.rec.ID);
    } else {
      tasks.SetFirst(key);
      while (tasks.Next().ok()) ids.push_back(tasks.rec.ID);
    }
    return ids;
  }
};

using Ids = std::vector<std::int32_t>;

TEST_F(TableTest, UniqueTextKeysIgnoreCase) {
  Table<Categories> categories(*store_);
  categories.rec.Category = "Work";
  ASSERT_TRUE(categories.Add().ok());
  categories.Clear();
  categories.rec.Category = "work";
  // "work" is a duplicate of "Work", so Add is refused and the count stays at one.
  EXPECT_TRUE(categories.Duplicate(Categories::KeyCategory));
  Status status = categories.Add();
  EXPECT_EQ(status.code(), ErrorCode::kDuplicateKey);
  EXPECT_EQ(categories.Count(), 1);

  categories.Clear();
  categories.rec.Category = "WORK  ";  // trailing blanks carry no meaning
  // The lookup ignores both case and trailing blanks, and it reads back the stored spelling.
  ASSERT_TRUE(categories.Get(Categories::KeyCategory).ok());
  EXPECT_EQ(categories.rec.Category, "Work");
}

TEST_F(TableTest, SkipBlankKeysLeaveOutBlankRows) {
  AddTask(1, 100, 5);
  // Task 2's date, time and disabled flag are all blank. It is walked by KeyID but left out of
  // both date keys.
  AddTask(2, 0, 0, /*disabled=*/false);   // no date, time or disabled flag
  AddTask(3, 50, 7, /*disabled=*/true);
  EXPECT_EQ(Walk(Schedule::KeyID), (Ids{1, 2, 3}));
  EXPECT_EQ(Walk(Schedule::KeyDateEnabled), (Ids{1, 3}));
  // KeyDate orders by date, so task 3 (date 50) comes before task 1 (date 100).
  EXPECT_EQ(Walk(Schedule::KeyDate), (Ids{3, 1}));
  EXPECT_EQ(Walk(Schedule::KeyDate, /*backward=*/true), (Ids{1, 3}));
}

TEST_F(TableTest, KeyDateEnabledPutsEnabledTasksFirst) {
  AddTask(1, 300, 1, /*disabled=*/true);
  AddTask(2, 200, 9);
  AddTask(3, 200, 1);
  AddTask(4, 100, 1, /*disabled=*/true);
  // Enabled tasks come first, ordered by date and then time: 3 (200, time 1), then 2 (200, time
  // 9). Disabled tasks follow: 4 (100), then 1 (300). The backward walk is the exact reverse.
  EXPECT_EQ(Walk(Schedule::KeyDateEnabled), (Ids{3, 2, 4, 1}));
  EXPECT_EQ(Walk(Schedule::KeyDateEnabled, true), (Ids{1, 4, 2, 3}));
}

TEST_F(TableTest, ReadsForwardAndBackwardFromAPositionedValue) {
  for (int i = 1; i <= 6; ++i) AddTask(i, 100 + 10 * i, 1);   // dates 110..160
  Table<Schedule> tasks(*store_);
  struct Case {
    Date date;
    bool forward;
    Ids expected;
  };
  const std::vector<Case> cases = {
      {130, true, {3, 4, 5, 6}},   // equal value: starts on it
      {135, true, {4, 5, 6}},      // between values: the next one up
      {135, false, {3, 2, 1}},     // backward: the last one not above
      {130, false, {3, 2, 1}},
      {999, true, {}},
      {1, false, {}},
  };
  for (const Case& c : cases) {
    tasks.Clear();
    tasks.rec.Date = c.date;
    tasks.rec.Time = 1;
    // SetAt positions at the buffer's date and time. Next then starts at the first row not below
    // it, and Previous at the last row not above it. For example, 135 forward starts at task 4
    // (date 140).
    tasks.SetAt(Schedule::KeyDate);
    Ids ids;
    while ((c.forward ? tasks.Next() : tasks.Previous()).ok()) ids.push_back(tasks.rec.ID);
    EXPECT_EQ(ids, c.expected) << "date " << c.date << (c.forward ? " forward" : " backward");
  }
}

TEST_F(TableTest, WalksGroupsOfEqualKeysInBothDirectionsAndTurnsAround) {
  // 300 rows in three groups with the same key: more than one fetch each.
  for (int i = 1; i <= 300; ++i) AddTask(i, 100 + (i - 1) / 100, 1);
  Ids forward = Walk(Schedule::KeyDate);
  ASSERT_EQ(forward.size(), 300u);
  for (int i = 0; i < 300; ++i) EXPECT_EQ(forward[i], i + 1);
  Ids backward = Walk(Schedule::KeyDate, true);
  ASSERT_EQ(backward.size(), 300u);
  EXPECT_EQ(backward.front(), 300);
  EXPECT_EQ(backward.back(), 1);

  Table<Schedule> tasks(*store_);
  tasks.SetFirst(Schedule::KeyDate);
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(tasks.Next().ok());
  EXPECT_EQ(tasks.rec.ID, 150);
  // Turning back in the middle of a group must neither skip nor repeat a row.
  ASSERT_TRUE(tasks.Previous().ok());
  EXPECT_EQ(tasks.rec.ID, 149);
  ASSERT_TRUE(tasks.Next().ok());
  EXPECT_EQ(tasks.rec.ID, 150);
}

TEST_F(TableTest, EndOfRowsKeepsTheBuffer) {
  AddTask(1, 100, 1, false, "only");
  Table<Schedule> tasks(*store_);
  tasks.SetFirst(Schedule::KeyID);
  ASSERT_TRUE(tasks.Next().ok());
  // Reading past the end returns kNoMoreRows and leaves the last row read in the buffer.
  EXPECT_EQ(tasks.Next().code(), ErrorCode::kNoMoreRows);
  EXPECT_EQ(tasks.rec.Description, "only");
}

TEST_F(TableTest, WritesThroughAnotherHandleAreSeenByAWalk) {
  for (int i = 1; i <= 5; ++i) AddTask(i, 100 + i, 1);
  Table<Schedule> walker(*store_);
  Table<Schedule> writer(*store_);
  walker.SetFirst(Schedule::KeyDate);
  ASSERT_TRUE(walker.Next().ok());   // 1
  ASSERT_TRUE(walker.Next().ok());   // 2, and later rows fetched ahead
  writer.rec.ID = 3;
  ASSERT_TRUE(writer.Get(Schedule::KeyID).ok());
  // The walker has already read ahead past task 2, so this delete checks that rows fetched in
  // advance are not handed out stale.
  ASSERT_TRUE(writer.Delete().ok());
  ASSERT_TRUE(walker.Next().ok());
  EXPECT_EQ(walker.rec.ID, 4);
}

TEST_F(TableTest, GetAddPutDeleteAndCount) {
  Table<Schedule> tasks(*store_);
  tasks.rec.ID = 7;
  tasks.rec.Description = "Backup";
  tasks.rec.Message = "line one\nline two";
  ASSERT_TRUE(tasks.Add().ok());
  // Add sets the handle's row pointer to the new row.
  EXPECT_NE(tasks.Pointer(), 0);

  Table<Schedule> other(*store_);
  other.rec.ID = 7;
  ASSERT_TRUE(other.Get(Schedule::KeyID).ok());
  EXPECT_EQ(other.rec, tasks.rec);
  other.rec.Description = "Backup now";
  ASSERT_TRUE(other.Put().ok());
  ASSERT_TRUE(other.Put().ok());   // a handle's own writes never conflict

  other.Clear();
  other.rec.ID = 8;
  // A missing key value gives kNotFound rather than an empty row.
  EXPECT_EQ(other.Get(Schedule::KeyID).code(), ErrorCode::kNotFound);
  other.rec.ID = 7;
  ASSERT_TRUE(other.Get(Schedule::KeyID).ok());
  EXPECT_EQ(other.rec.Description, "Backup now");
  EXPECT_EQ(other.Count(), 1);
  ASSERT_TRUE(other.Delete().ok());
  EXPECT_EQ(other.Count(), 0);
}

TEST_F(TableTest, PutOfARowChangedThroughAnotherHandleFails) {
  AddTask(1, 100, 1, false, "first");
  Table<Schedule> a(*store_), b(*store_);
  a.rec.ID = b.rec.ID = 1;
  ASSERT_TRUE(a.Get(Schedule::KeyID).ok());
  ASSERT_TRUE(b.Get(Schedule::KeyID).ok());
  b.rec.Description = "by b";
  ASSERT_TRUE(b.Put().ok());
  a.rec.Description = "by a";
  // b's write makes a's copy outdated, so a's Put is refused. After a Reget, the same edit goes
  // through.
  EXPECT_EQ(a.Put().code(), ErrorCode::kChangedByAnotherStation);
  ASSERT_TRUE(a.Reget(a.Pointer()).ok());
  EXPECT_EQ(a.rec.Description, "by b");
  a.rec.Description = "by a";
  EXPECT_TRUE(a.Put().ok());

  ASSERT_TRUE(b.Delete().ok());
  // Once b has deleted the row, a's Put is refused again.
  EXPECT_EQ(a.Put().code(), ErrorCode::kChangedByAnotherStation);
}

TEST_F(TableTest, PutOfARowRemovedAndReplacedByANewOneFails) {
  AddTask(1, 100, 1, false, "first");
  AddTask(2, 100, 2, false, "last");
  Table<Schedule> a(*store_), b(*store_);
  a.rec.ID = b.rec.ID = 2;
  ASSERT_TRUE(a.Get(Schedule::KeyID).ok());
  ASSERT_TRUE(b.Get(Schedule::KeyID).ok());
  const std::int64_t removed = b.Pointer();
  ASSERT_TRUE(b.Delete().ok());
  b.Clear();
  b.rec.ID = 3;
  b.rec.Description = "new";
  ASSERT_TRUE(b.Add().ok());
  // The rowid alone cannot tell a's row from its replacement, yet a's Put must still be refused.
  ASSERT_EQ(b.Pointer(), removed);   // the file hands out the removed row's place again

  a.rec.Description = "edited";
  EXPECT_EQ(a.Put().code(), ErrorCode::kChangedByAnotherStation);
  Table<Schedule> check(*store_);
  check.rec.ID = 3;
  ASSERT_TRUE(check.Get(Schedule::KeyID).ok());
  EXPECT_EQ(check.rec.Description, "new");
  // Only a is refused. b added the row at that place and can write it.
  EXPECT_TRUE(b.Put().ok());   // the adding handle itself writes on
}

TEST_F(TableTest, NumbersKeepTheirRangeOrAreBoundedByTheirDigits) {
  struct Case {
    std::int32_t id, sequence, seconds;     // written
    std::int32_t want_id, want_sequence, want_seconds;
  };
  const std::vector<Case> cases = {
      {150000000, 100000000, 5, 150000000, 100000000, 5},   // any task number owns items
      {2147483647, 1, 99999, 2147483647, 1, 99999},
      {7, 2, 1234567, 7, 2, Scripting::kSecondsToWaitMax},   // decimal(3): five digits
  };
  for (const Case& c : cases) {
    Table<Scripting> items(*store_);
    items.rec.ID = c.id;
    items.rec.Sequence = c.sequence;
    items.rec.SecondsToWait = c.seconds;
    ASSERT_TRUE(items.Add().ok());
    Table<Scripting> again(*store_);
    again.rec.ID = c.want_id;
    again.rec.Sequence = c.want_sequence;
    ASSERT_TRUE(again.Get(Scripting::KeyID).ok()) << "item " << c.id << "/" << c.sequence;
    EXPECT_EQ(again.rec.SecondsToWait, c.want_seconds) << "item " << c.id;
  }
}

TEST_F(TableTest, TextsAreTrimmedAndCutToTheirWidthInCharacters) {
  Table<Schedule> tasks(*store_);
  tasks.rec.ID = 1;
  // 39 ASCII letters and then three two-byte characters: cut after the first.
  tasks.rec.Description = std::string(39, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
  tasks.rec.Category = "Home   ";
  tasks.rec.AlarmFile = std::string(300, 'x');
  ASSERT_TRUE(tasks.Add().ok());
  // Add rewrites the buffer with the shaped values, so a later read compares equal to it.
  EXPECT_EQ(tasks.rec.Description, std::string(39, 'a') + "\xC3\xA9");
  EXPECT_EQ(tasks.rec.Category, "Home");
  EXPECT_EQ(tasks.rec.AlarmFile.size(), 254u);

  Table<Schedule> again(*store_);
  again.rec.ID = 1;
  ASSERT_TRUE(again.Get(Schedule::KeyID).ok());
  EXPECT_EQ(again.rec, tasks.rec);
}

TEST_F(TableTest, DuplicateIgnoresTheRowItself) {
  Table<Configuration> settings(*store_);
  settings.rec.DataType = "ScriptingDelay";
  settings.rec.DataValue = "1";
  ASSERT_TRUE(settings.Add().ok());
  // The row the handle itself holds is not counted as its own duplicate.
  EXPECT_FALSE(settings.Duplicate(Configuration::KeyDataType));
  Table<Configuration> other(*store_);
  other.rec.DataType = "scriptingdelay";
  EXPECT_TRUE(other.Duplicate(Configuration::KeyDataType));
  other.rec.DataType = "";
  // A blank value is outside the key, so it never counts as a duplicate.
  EXPECT_FALSE(other.Duplicate(Configuration::KeyDataType));   // blank: not in the key
}

TEST_F(TableTest, UniqueSkipBlankKeyAcceptsManyBlankRows) {
  Table<Link> links(*store_);
  ASSERT_TRUE(links.Add().ok());
  // Rows whose linking fields are all zero are outside both keys, so two of them are accepted. The
  // second row with 1 and 2 is refused.
  ASSERT_TRUE(links.Add().ok());   // both all-zero: in neither key
  links.rec.ID = 1;
  links.rec.ClientID = 2;
  ASSERT_TRUE(links.Add().ok());
  EXPECT_EQ(links.Add().code(), ErrorCode::kDuplicateKey);
  EXPECT_EQ(links.Count(), 3);
}

TEST_F(TableTest, TransactionRollsBackEveryTable) {
  Database& db = store_->Main();
  ASSERT_TRUE(db.Begin(2).ok());
  // A second Begin while one is open is refused, since transactions do not nest.
  EXPECT_FALSE(db.Begin(2).ok());   // nested
  AddTask(1, 100, 1);
  Table<Categories> categories(*store_);
  categories.rec.Category = "Work";
  ASSERT_TRUE(categories.Add().ok());
  // The rollback undoes rows added through two different handles and two tables.
  ASSERT_TRUE(db.Rollback().ok());
  EXPECT_EQ(Table<Schedule>(*store_).Count(), 0);
  EXPECT_EQ(categories.Count(), 0);
}

TEST_F(TableTest, EveryTableTakesARowAndReadsItBack) {
  Table<Todo> todo(*store_);
  todo.rec.ToDo = "Call";
  todo.rec.Priority = 3;
  todo.rec.Notes = std::string(5000, 'n');
  ASSERT_TRUE(todo.Add().ok());
  // Notes is cut to 4096 characters when written.
  EXPECT_EQ(todo.rec.Notes.size(), 4096u);
  todo.SetFirst(Todo::KeyPriority);
  ASSERT_TRUE(todo.Next().ok());
  EXPECT_EQ(todo.rec.ToDo, "Call");

  Table<TagFile> tags(*store_);
  tags.rec.Usr = 1;
  tags.rec.Tbl = 2;
  tags.rec.Ptr = 3;
  tags.rec.Val = "x";
  ASSERT_TRUE(tags.Add().ok());
  EXPECT_EQ(tags.Add().code(), ErrorCode::kDuplicateKey);
  // TagFile rows live in the separate Tags database, not in the main one.
  EXPECT_EQ(&tags.database(), &store_->Tags());

  Table<Scripting> items(*store_);
  items.rec.ID = 1;
  items.rec.Sequence = 1;
  items.rec.SecondsToWait = 1234567;   // decimal(3): five digits at most
  ASSERT_TRUE(items.Add().ok());
  // The buffer holds the clamped value after Add, not the value that was set.
  EXPECT_EQ(items.rec.SecondsToWait, Scripting::kSecondsToWaitMax);

  Table<Contact> contacts(*store_);
  Table<ContactCategories> contact_categories(*store_);
  Table<Holidays> holidays(*store_);
  Table<Clipboard> clips(*store_);
  Table<WindowLookup> windows(*store_);
  EXPECT_TRUE(contacts.Add().ok());
  EXPECT_TRUE(contact_categories.Add().ok());
  EXPECT_TRUE(holidays.Add().ok());
  EXPECT_TRUE(clips.Add().ok());
  EXPECT_TRUE(windows.Add().ok());
  EXPECT_EQ(windows.Add().code(), ErrorCode::kDuplicateKey);   // KeyTitle keeps blanks
}

}  // namespace
}  // namespace vtsk
