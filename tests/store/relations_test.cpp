/*
 * Tests relational delete and update against an in-memory store that SetUp fills with two tasks,
 * each owning three script items and one link, and with one category whose text matches the tasks'
 * category in a different case. Each test works through Table handles and then counts rows with
 * raw SQL on the same connection, so it sees what was stored rather than what a buffer holds.
 * Failures are judged by the boxes the dialogs recorded: how many there were, their caption and
 * text, and, for TickingDialogs, whether a transaction was open when a box came up. Failures are
 * forced either by triggers that abort deletes on Link or by duplicate keys.
 */
#include "store/relations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake/fake_dialogs.h"
#include "store/store.h"

namespace vtsk {
namespace {

class RelationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // After this loop Scripting holds six rows, items 1 to 3 of tasks 1 and 2. Link holds two
    // rows, tying task 1 to client 11 and task 2 to client 12.
    for (int id : {1, 2}) {
      // The buffer is cleared so task 2 is added from an empty buffer rather than on top of task
      // 1's values.
      tasks_.Clear();
      tasks_.rec.ID = id;
      tasks_.rec.Category = "Work";
      ASSERT_TRUE(tasks_.Add().ok());
      for (int sequence : {1, 2, 3}) {
        Table<Scripting> items(*store_);
        items.rec.ID = id;
        items.rec.Sequence = sequence;
        ASSERT_TRUE(items.Add().ok());
      }
      Table<Link> link(*store_);
      link.rec.ID = id;
      link.rec.ClientID = 10 + id;
      ASSERT_TRUE(link.Add().ok());
    }
    // This Add also leaves categories_ on the stored row, so the category tests can delete or
    // rename it without reading it first.
    categories_.rec.Category = "work";   // ignoring case, the tasks' category
    ASSERT_TRUE(categories_.Add().ok());
  }

  // Returns the first column of the first row that `sql` yields. It is meant for count(*) queries,
  // which always give exactly one row.
  std::int64_t Count(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(store_->Main().handle(), sql, -1, &statement, nullptr), SQLITE_OK);
    sqlite3_step(statement);
    const std::int64_t count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return count;
  }

  // Loads task `id` into tasks_ through KeyID, so the next RelationalDelete or RelationalUpdate
  // acts on that row.
  void ReadTask(int id) {
    tasks_.Clear();
    tasks_.rec.ID = id;
    ASSERT_TRUE(tasks_.Get(Schedule::KeyID).ok());
  }

  // store_ is declared before the tables because their initializers dereference it, and members
  // are built in declaration order.
  std::unique_ptr<Store> store_ = Store::Create("", true);
  Table<Schedule> tasks_{*store_};
  Table<Categories> categories_{*store_};
  FakeDialogs dialogs_;
};

// Task 2 keeps its three items and its link, so the cascade is limited to the deleted task's
// number. A success shows no box.
TEST_F(RelationsTest, DeletingATaskDeletesItsScriptItemsAndLinks) {
  ReadTask(1);
  ASSERT_TRUE(RelationalDelete(tasks_, dialogs_).ok());
  EXPECT_EQ(Count("SELECT count(*) FROM Scripting WHERE ID=1"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Link WHERE ID=1"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Scripting WHERE ID=2"), 3);
  EXPECT_EQ(Count("SELECT count(*) FROM Link WHERE ID=2"), 1);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(RelationsTest, AFailingStepRollsTheWholeDeleteBack) {
  // This trigger refuses every delete on Link. The cascade therefore fails after the script items
  // are already gone, which shows whether the whole delete is undone.
  ASSERT_EQ(sqlite3_exec(store_->Main().handle(),
                         "CREATE TRIGGER refuse BEFORE DELETE ON Link BEGIN "
                         "SELECT RAISE(ABORT, 'links are locked'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  ReadTask(1);
  Status status = RelationalDelete(tasks_, dialogs_);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(Count("SELECT count(*) FROM Schedule WHERE ID=1"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM Scripting WHERE ID=1"), 3);   // deleted, then rolled back
  // Exactly one box is shown, and its text carries the message the trigger raised.
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text,
            "An error (links are locked) was experienced when attempting to delete a record "
            "from the file Schedule");
  EXPECT_EQ(dialogs_.shown[0].caption, "Delete Operation Error");
  // The failed delete must close its transaction as well as undo it.
  EXPECT_FALSE(store_->Main().InTransaction());
}

// A box runs a nested event loop in which the scheduler's tick may write
// through the same connection. Every box of the relations must come after
// the transaction: a write made while it is up is kept, not rolled back with
// the refused change.
class TickingDialogs final : public Dialogs {
 public:
  explicit TickingDialogs(Store& store) : store_(store) {}
  DialogButton Show(const MessageBoxRequest& request) override {
    shown.push_back(request);
    in_transaction.push_back(store_.Main().InTransaction());
    Table<Todo> todo(store_);   // what a tick would write
    todo.rec.ToDo = "written while \"" + request.caption + "\" was up";
    // If the box came up inside the transaction, this row would be rolled back with the refused
    // change, and the test would count none.
    EXPECT_TRUE(todo.Add().ok());
    return request.default_button;
  }
  std::vector<MessageBoxRequest> shown;
  std::vector<bool> in_transaction;

 private:
  Store& store_;
};

TEST_F(RelationsTest, NoBoxIsShownWhileTheTransactionIsOpen) {
  // Only task 2's link is refused, so deleting task 2 fails and nothing else touches Link.
  ASSERT_EQ(sqlite3_exec(store_->Main().handle(),
                         "CREATE TRIGGER refuse BEFORE DELETE ON Link WHEN old.ID=2 BEGIN "
                         "SELECT RAISE(ABORT, 'links are locked'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  TickingDialogs dialogs(*store_);
  // There are four failure paths: two relational refusals on the category and two database errors
  // on tasks. Each is expected to show exactly one box with the given caption.
  const std::vector<std::pair<std::string, std::function<Status()>>> cases = {
      {"Referential Integrity Delete Error", [&] { return RelationalDelete(categories_, dialogs); }},
      {"Referential Integrity Update Error",
       [&] {
         // The category is still used by both tasks, so this rename is refused.
         categories_.rec.Category = "Home";
         return RelationalUpdate(categories_, dialogs, "");
       }},
      {"Delete Operation Error",
       [&] {
         ReadTask(2);
         return RelationalDelete(tasks_, dialogs);
       }},
      {"Update Operation Error",
       [&] {
         ReadTask(1);
         tasks_.rec.ID = 2;   // taken
         return RelationalUpdate(tasks_, dialogs, "Duplicate task number");
       }},
  };
  // For each case the test checks one box, that no transaction was open while it was up, and that
  // the row written during the box survived.
  for (const auto& [caption, run] : cases) {
    dialogs.shown.clear();
    dialogs.in_transaction.clear();
    EXPECT_FALSE(run().ok()) << caption;
    ASSERT_EQ(dialogs.shown.size(), 1u) << caption;
    EXPECT_EQ(dialogs.shown[0].caption, caption);
    EXPECT_FALSE(dialogs.in_transaction[0]) << caption;
    EXPECT_EQ(Count(("SELECT count(*) FROM Todo WHERE ToDo='written while \"" + caption +
                     "\" was up'")
                        .c_str()),
              1)
        << caption;
  }
  // After all four cases the category still has its stored spelling and both tasks remain, so no
  // refusal changed the data.
  EXPECT_EQ(Count("SELECT count(*) FROM Categories WHERE Category='work'"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM Schedule"), 2);
}

TEST_F(RelationsTest, AnyRemovalOfATaskTakesItsChildren) {
  ReadTask(2);
  // The children go even when the row is removed by a plain Delete, so the cascade does not depend
  // on RelationalDelete.
  ASSERT_TRUE(tasks_.Delete().ok());   // not through RelationalDelete
  EXPECT_EQ(Count("SELECT count(*) FROM Scripting WHERE ID=2"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM Link WHERE ID=2"), 0);
}

TEST_F(RelationsTest, AFailedRenumberingLeavesTheBufferWritable) {
  Table<Scripting> stray(*store_);
  // Once task 1 becomes 5, its item 1 would collide with this item 5/1. The duplicate-key error
  // comes from moving the children, after the task row itself was renumbered.
  stray.rec.ID = 5;   // an item with no task, in the way of task 1's first item
  stray.rec.Sequence = 1;
  ASSERT_TRUE(stray.Add().ok());
  ReadTask(1);
  tasks_.rec.ID = 5;
  EXPECT_EQ(RelationalUpdate(tasks_, dialogs_, "renumbering").code(), ErrorCode::kDuplicateKey);
  EXPECT_EQ(Count("SELECT count(*) FROM Schedule WHERE ID=5"), 0);   // rolled back
  EXPECT_EQ(Count("SELECT count(*) FROM Scripting WHERE ID=1"), 3);
  EXPECT_EQ(tasks_.rec.ID, 5);   // the user's values stay in the buffer

  dialogs_.shown.clear();
  // Putting the old number back and saving succeeds without a conflict box. The failed attempt did
  // not leave the handle treating its row as changed by another station.
  tasks_.rec.ID = 1;
  tasks_.rec.Description = "kept";
  EXPECT_TRUE(RelationalUpdate(tasks_, dialogs_, "").ok());   // no change by anyone else
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(Count("SELECT count(*) FROM Schedule WHERE ID=1 AND Description='kept'"), 1);
}

TEST_F(RelationsTest, ChildrenFollowANewTaskNumber) {
  ReadTask(1);
  tasks_.rec.ID = 5;
  // Renumbering task 1 to 5 moves all three script items and the link with it.
  ASSERT_TRUE(RelationalUpdate(tasks_, dialogs_, "renumbering").ok());
  EXPECT_EQ(Count("SELECT count(*) FROM Scripting WHERE ID=5"), 3);
  EXPECT_EQ(Count("SELECT count(*) FROM Link WHERE ID=5"), 1);
  EXPECT_EQ(Count("SELECT count(*) FROM Scripting WHERE ID=1"), 0);
}

TEST_F(RelationsTest, ContactLinksFollowAndGoWithTheContact) {
  Table<Contact> contacts(*store_);
  // Client 11 is the client in task 1's link from SetUp, so this contact owns that link.
  contacts.rec.ClientID = 11;
  ASSERT_TRUE(contacts.Add().ok());
  contacts.rec.ClientID = 21;
  ASSERT_TRUE(RelationalUpdate(contacts, dialogs_, "").ok());
  EXPECT_EQ(Count("SELECT count(*) FROM Link WHERE ClientID=21"), 1);
  ASSERT_TRUE(RelationalDelete(contacts, dialogs_).ok());
  EXPECT_EQ(Count("SELECT count(*) FROM Link WHERE ClientID=21"), 0);
  // The contact's link is gone, while task 2's link to client 12 remains.
  EXPECT_EQ(Count("SELECT count(*) FROM Link"), 1);
}

TEST_F(RelationsTest, ACategoryInUseCannotBeDeleted) {
  // The stored category "work" matches the tasks' "Work" ignoring case, so it counts as in use.
  Status status = RelationalDelete(categories_, dialogs_);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(categories_.Count(), 1);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Referential Integrity Delete Error");
  EXPECT_EQ(dialogs_.shown[0].text,
            "This record is referenced from the file Schedule.  This record cannot be deleted "
            "while these references exist.");
}

TEST_F(RelationsTest, ACategoryInUseCannotBeRenamedButItsCaseCan) {
  categories_.rec.Category = "Home";
  EXPECT_FALSE(RelationalUpdate(categories_, dialogs_, "").ok());
  EXPECT_EQ(categories_.rec.Category, "work");   // reset to the stored value
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Referential Integrity Update Error");
  EXPECT_EQ(dialogs_.shown[0].text,
            "This record is referenced from the file Schedule.  Linking field(s) have been "
            "restricted from change and have been reset to original values.");

  // A change only in case keeps the same key value, so no task loses its category. The stored text
  // takes the new case.
  categories_.rec.Category = "WORK";
  EXPECT_TRUE(RelationalUpdate(categories_, dialogs_, "").ok());
  Table<Categories> check(*store_);
  check.rec.Category = "work";
  ASSERT_TRUE(check.Get(Categories::KeyCategory).ok());
  EXPECT_EQ(check.rec.Category, "WORK");
}

TEST_F(RelationsTest, AContactCategoryInUseIsRefused) {
  Table<ContactCategories> kinds(*store_);
  kinds.rec.ContactCategory = "Friends";
  ASSERT_TRUE(kinds.Add().ok());
  Table<Contact> contacts(*store_);
  contacts.rec.ClientID = 1;
  // The upper-case "FRIENDS" still refers to "Friends", so the key comparison ignores case here
  // too.
  contacts.rec.ContactCategory = "FRIENDS";
  ASSERT_TRUE(contacts.Add().ok());
  EXPECT_FALSE(RelationalDelete(kinds, dialogs_).ok());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].text.find("from the file Contact."), std::string::npos);
}

TEST_F(RelationsTest, AnUpdateMeetingAnotherStationsChangeRereadsTheRow) {
  // tasks_ reads the row before `other` rewrites it, so every update below meets another station's
  // change.
  ReadTask(1);
  Table<Schedule> other(*store_);
  other.rec.ID = 1;
  ASSERT_TRUE(other.Get(Schedule::KeyID).ok());
  other.rec.Description = "theirs";
  ASSERT_TRUE(other.Put().ok());

  struct Case {
    UpdateCaller caller;
    const char* caption;
  };
  for (const Case& c : {Case{UpdateCaller::kForm, "Record Was Not Updated"},
                        Case{UpdateCaller::kOther, "Update Operation Error"}}) {
    dialogs_.shown.clear();
    tasks_.rec.Description = "mine";
    EXPECT_EQ(RelationalUpdate(tasks_, dialogs_, "", c.caller).code(),
              ErrorCode::kChangedByAnotherStation);
    // The conflict replaces the buffer with the stored row, which drops "mine" for "theirs".
    EXPECT_EQ(tasks_.rec.Description, "theirs");
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].caption, c.caption);
    // tasks_ now holds the reread row, so `other` writes it again to make the next case meet a
    // conflict as well.
    other.rec.Description = "theirs";
    ASSERT_TRUE(other.Put().ok());   // changed again for the next case
  }
}

TEST_F(RelationsTest, OtherUpdateFailuresNameTheCause) {
  ReadTask(1);
  tasks_.rec.ID = 2;   // taken: the unique key refuses it
  EXPECT_EQ(RelationalUpdate(tasks_, dialogs_, "Duplicate task number").code(),
            ErrorCode::kDuplicateKey);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Update Operation Error");
  // The caller's third argument appears in the text as the probable cause, and the text begins
  // with the database error in parentheses.
  EXPECT_NE(dialogs_.shown[0].text.find("when attempting to update a record from the file.  "
                                        "Probable Cause: Duplicate task number."),
            std::string::npos);
  EXPECT_EQ(dialogs_.shown[0].text.rfind("An error (", 0), 0u);
}

}  // namespace
}  // namespace vtsk
