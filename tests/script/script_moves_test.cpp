/*
 * Checks moving, placing, copying and deleting a task's script items in an in-memory store. Moves
 * and placement trade Sequence values between items by first parking the moving row at a spare
 * value. The tests check the resulting order, the sequence the item ends on, that task 8 is never
 * touched, and that a forced failure leaves the order as before with exactly one error box.
 * Triggers made by FailRewritesWhen, or written out directly, make chosen updates or deletes
 * abort.
 */
#include "script/script_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_dialogs.h"
#include "script/script_copy.h"
#include "script/script_rows.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/script/script_test_support.h"

namespace vtsk {
namespace {

constexpr std::int32_t kTask = 7;
constexpr std::int32_t kOtherTask = 8;

// Task 7 holds the items "a" to "d" at sequences 1 to 4; task 8 holds "x"
// at 1 and "y" at 9, which no operation on task 7 may touch.
class ScriptEditTest : public testing::Test {
 protected:
  // dialogs_ is cleared here because several tests call TearDown and SetUp again inside one test
  // so that each case starts from a fresh store.
  void SetUp() override {
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_TRUE(store_);
    dialogs_.shown.clear();
    int sequence = 1;
    for (const char* text : {"a", "b", "c", "d"}) Add(kTask, sequence++, text);
    Add(kOtherTask, 1, "x");
    Add(kOtherTask, 9, "y");
  }

  Database& db() { return store_->Main(); }
  void Add(std::int32_t task, std::int32_t sequence, const char* text) {
    Table<Scripting> rows(db());
    rows.rec = Keys(text);
    rows.rec.ID = task;
    rows.rec.Sequence = sequence;
    ASSERT_TRUE(rows.Add().ok());
  }
  // The task's script as "text@sequence" in play order.
  std::vector<std::string> ScriptOf(std::int32_t task = kTask) {
    std::vector<Scripting> items;
    EXPECT_TRUE(ReadTaskScript(db(), task, &items).ok());
    std::vector<std::string> out;
    for (const Scripting& s : items) out.push_back(s.Keystrokes + "@" + std::to_string(s.Sequence));
    return out;
  }
  // Makes every rewrite of a Scripting row that matches `when` (SQL over
  // OLD and NEW) fail with "disk is full".
  void FailRewritesWhen(const std::string& when) {
    // The trigger aborts the update before the row changes, so the code under test sees a failed
    // write with the message disk is full.
    ASSERT_TRUE(db().Exec("CREATE TRIGGER fail_rewrite BEFORE UPDATE ON \"Scripting\" WHEN " +
                          when + " BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                    .ok());
  }

  std::unique_ptr<Store> store_;
  FakeDialogs dialogs_;
};

using Order = std::vector<std::string>;
// This is the starting order of task 7, and also the expected result of every move that has
// nowhere to go.
const Order kUnchanged = {"a@1", "b@2", "c@3", "d@4"};

struct MoveCase {
  ScriptMove move;
  std::int32_t highlighted;
  Order want;
  std::int32_t moved_to;
};

// Moves rotate values rather than renumbering: moving c from 3 to the top gives c the value 1 and
// moves a and b down one place each, while d keeps 4. moved_to is the sequence the highlighted
// item ends on, and an item already at that end reports its own place.
const MoveCase kMoveCases[] = {
    {ScriptMove::kTop, 3, {"c@1", "a@2", "b@3", "d@4"}, 1},
    {ScriptMove::kTop, 4, {"d@1", "a@2", "b@3", "c@4"}, 1},
    {ScriptMove::kTop, 1, kUnchanged, 1},
    {ScriptMove::kUp, 3, {"a@1", "c@2", "b@3", "d@4"}, 2},
    {ScriptMove::kUp, 1, kUnchanged, 1},
    {ScriptMove::kDown, 2, {"a@1", "c@2", "b@3", "d@4"}, 3},
    {ScriptMove::kDown, 4, kUnchanged, 4},
    {ScriptMove::kBottom, 2, {"a@1", "c@2", "d@3", "b@4"}, 4},
    {ScriptMove::kBottom, 1, {"b@1", "c@2", "d@3", "a@4"}, 4},
    {ScriptMove::kBottom, 4, kUnchanged, 4},
};

TEST_F(ScriptEditTest, MovesExchangeSequenceValues) {
  const Order other = ScriptOf(kOtherTask);
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(testing::Message() << "move " << static_cast<int>(c.move) << " of " << c.highlighted);
    TearDown();
    SetUp();
    std::int32_t moved_to = -1;
    // SetUp has just rebuilt the store for this case, so no case sees another case's changes.
    ASSERT_TRUE(MoveScriptItem(db(), kTask, c.highlighted, c.move, dialogs_, &moved_to).ok());
    EXPECT_EQ(ScriptOf(), c.want);
    EXPECT_EQ(moved_to, c.moved_to);
    EXPECT_EQ(ScriptOf(kOtherTask), other);
    EXPECT_TRUE(dialogs_.shown.empty());
  }
}

TEST_F(ScriptEditTest, MovesWorkOnGappedSequences) {
  // Given values 2, 5, 9 (after deletions), the values stay and the items
  // trade them.
  ASSERT_TRUE(DeleteScript(db(), kTask, dialogs_).ok());
  Add(kTask, 2, "a");
  Add(kTask, 5, "b");
  Add(kTask, 9, "c");
  ASSERT_TRUE(MoveScriptItem(db(), kTask, 9, ScriptMove::kTop, dialogs_).ok());
  EXPECT_EQ(ScriptOf(), (Order{"c@2", "a@5", "b@9"}));
}

TEST_F(ScriptEditTest, AFailedRewriteLeavesTheOrderAsBeforeAndShowsOneBox) {
  struct FailCase {
    const char* when;          // which rewrite fails
    const char* section;
  };
  // 5 is the spare value the moving item is parked at.
  const FailCase fails[] = {
      {"NEW.\"Sequence\" = 5", "Put Swap Out"},
      {"OLD.\"Sequence\" <> 5 AND NEW.\"Sequence\" <> 5", "Put Swap"},
      {"OLD.\"Sequence\" = 5", "Final Put"},
  };
  for (const FailCase& f : fails) {
    for (const MoveCase& c : kMoveCases) {
      if (c.want == kUnchanged) continue;   // nothing to rewrite
      SCOPED_TRACE(testing::Message() << f.section << ", move " << static_cast<int>(c.move)
                                      << " of " << c.highlighted);
      TearDown();
      SetUp();
      FailRewritesWhen(f.when);
      std::int32_t moved_to = -1;
      const Status s = MoveScriptItem(db(), kTask, c.highlighted, c.move, dialogs_, &moved_to);
      EXPECT_FALSE(s.ok());
      // After a failure no transaction may stay open, every item must keep its old sequence, and
      // moved_to must still hold the highlighted sequence.
      EXPECT_FALSE(db().InTransaction());
      EXPECT_EQ(ScriptOf(), kUnchanged);
      EXPECT_EQ(moved_to, c.highlighted);
      ASSERT_EQ(dialogs_.shown.size(), 1u);
      const MessageBoxRequest& box = dialogs_.shown[0];
      EXPECT_EQ(box.caption, "Error!");
      EXPECT_EQ(box.text.rfind("Record swap error: \r", 0), 0u) << box.text;
      EXPECT_NE(box.text.find("disk is full"), std::string::npos) << box.text;
      EXPECT_NE(box.text.find("\rScripting, SCR:KeyID\rKey Field SCR:ID = 7\r"), std::string::npos);
      EXPECT_NE(box.text.find(std::string("\rSection = ") + f.section), std::string::npos)
          << box.text;
    }
  }
}

TEST(RecordSwapErrorText, NamesTheKeyAndTheStep) {
  EXPECT_EQ(RecordSwapErrorText("locked", 7, 3, "Put Swap"),
            "Record swap error: \rlocked\rScripting, SCR:KeyID\rKey Field SCR:ID = 7"
            "\rKey Field SCR:Sequence = 3\rSection = Put Swap");
}

// The new item is added last at 5 and is then moved to sit right after the highlighted one, which
// pushes each later item up by one.
TEST_F(ScriptEditTest, AddedItemIsPlacedAfterTheHighlightedOne) {
  struct Case {
    std::int32_t highlighted;
    Order want;
    std::int32_t placed_at;
  };
  const Case cases[] = {
      {2, {"a@1", "b@2", "new@3", "c@4", "d@5"}, 3},
      {1, {"a@1", "new@2", "b@3", "c@4", "d@5"}, 2},
      {4, {"a@1", "b@2", "c@3", "d@4", "new@5"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highlighted);
    TearDown();
    SetUp();
    Add(kTask, 5, "new");
    std::int32_t placed = 0;
    ASSERT_TRUE(PlaceScriptItemAfter(db(), kTask, 5, c.highlighted, dialogs_, &placed).ok());
    EXPECT_EQ(ScriptOf(), c.want);
    EXPECT_EQ(placed, c.placed_at);
  }
}

// During placement the new item is parked at 6, one past the end, and a failed final put must
// leave it last at 5.
TEST_F(ScriptEditTest, PlacementFailureKeepsTheNewItemLast) {
  Add(kTask, 5, "new");
  FailRewritesWhen("OLD.\"Sequence\" = 6");   // the final put of the parked item
  EXPECT_FALSE(PlaceScriptItemAfter(db(), kTask, 5, 2, dialogs_).ok());
  EXPECT_EQ(ScriptOf(), (Order{"a@1", "b@2", "c@3", "d@4", "new@5"}));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].text.find("Section = Final Put"), std::string::npos);
}

// An unknown sequence fails with kNotFound before anything is written, and the box names the Test
// Range step.
TEST_F(ScriptEditTest, MovingAMissingItemIsShownAndChangesNothing) {
  EXPECT_EQ(MoveScriptItem(db(), kTask, 42, ScriptMove::kUp, dialogs_).code(),
            ErrorCode::kNotFound);
  EXPECT_EQ(ScriptOf(), kUnchanged);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].text.find("Section = Test Range"), std::string::npos);
}

// When the caller already holds a transaction, a failing move neither rolls it back nor shows a
// box; the caller decides, here by rolling back.
TEST_F(ScriptEditTest, InsideTheCallersTransactionAFailureIsLeftToTheCaller) {
  FailRewritesWhen("1");
  ASSERT_TRUE(db().Begin(2).ok());
  EXPECT_FALSE(MoveScriptItem(db(), kTask, 3, ScriptMove::kUp, dialogs_).ok());
  EXPECT_TRUE(db().InTransaction());
  EXPECT_TRUE(dialogs_.shown.empty());
  ASSERT_TRUE(db().Rollback().ok());
  EXPECT_EQ(ScriptOf(), kUnchanged);
}

// Copying keeps each item's sequence, gaps included, and leaves the source task as it was.
TEST_F(ScriptEditTest, CopyScriptCopiesEveryItemWithItsSequence) {
  std::int64_t copied = 0;
  ASSERT_TRUE(CopyScript(db(), kOtherTask, 20, dialogs_, &copied).ok());
  EXPECT_EQ(copied, 2);
  EXPECT_EQ(ScriptOf(20), (Order{"x@1", "y@9"}));
  EXPECT_EQ(ScriptOf(kOtherTask), (Order{"x@1", "y@9"}));
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ScriptEditTest, CopyScriptIsAllOrNothingAndReportsTheFailure) {
  // Given a target that already holds sequence 9, the copy of x@1 must not
  // stay behind when y@9 cannot be added.
  Add(30, 9, "taken");
  // The count reports 0 because the copy of x@1 is undone together with the rest.
  std::int64_t copied = -1;
  const Status s = CopyScript(db(), kOtherTask, 30, dialogs_, &copied);
  EXPECT_EQ(s.code(), ErrorCode::kDuplicateKey);
  EXPECT_EQ(copied, 0);
  EXPECT_EQ(ScriptOf(30), (Order{"taken@9"}));
  EXPECT_FALSE(db().InTransaction());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Error!");
  EXPECT_EQ(dialogs_.shown[0].text.rfind("Error copying script item ", 0), 0u);
}

TEST_F(ScriptEditTest, DeleteScriptRemovesOnlyTheTasksItems) {
  std::int64_t deleted = 0;
  ASSERT_TRUE(DeleteScript(db(), kTask, dialogs_, &deleted).ok());
  EXPECT_EQ(deleted, 4);
  EXPECT_TRUE(ScriptOf().empty());
  EXPECT_EQ(ScriptOf(kOtherTask), (Order{"x@1", "y@9"}));
  // Deleting from a task that has no items is not an error and reports 0.
  ASSERT_TRUE(DeleteScript(db(), 99, dialogs_, &deleted).ok());
  EXPECT_EQ(deleted, 0);
}

// The trigger aborts the delete of the third item, and all four items must remain afterwards.
TEST_F(ScriptEditTest, DeleteScriptFailureKeepsEveryItem) {
  ASSERT_TRUE(db().Exec("CREATE TRIGGER fail_delete BEFORE DELETE ON \"Scripting\" WHEN "
                        "OLD.\"Sequence\" = 3 BEGIN SELECT RAISE(ABORT, 'locked'); END")
                  .ok());
  EXPECT_FALSE(DeleteScript(db(), kTask, dialogs_).ok());
  EXPECT_EQ(ScriptOf(), kUnchanged);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text.rfind("Error deleting script item ", 0), 0u);
}

}  // namespace
}  // namespace vtsk
