/*
 * Tests the kFormUnshown caller of RelationalUpdate and RelationalDelete on a WindowLookup row
 * created in SetUp. On an update conflict it returns the status without a box and rereads the row.
 * The other callers still show their box, and a relational refusal shows its box even when
 * unshown. ChangeElsewhere rewrites the row through a second handle so the fixture's handle holds
 * an outdated copy.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "store/relations.h"
#include "store/store.h"

namespace vtsk {
namespace {

class RelationsUnshownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    lookup_.rec.Title = "Editor";
    lookup_.rec.Date = 100;
    ASSERT_TRUE(lookup_.Add().ok());
  }

  // Another handle rewrites the row first.
  void ChangeElsewhere() {
    Table<WindowLookup> other(*store_);
    // Reget by the fixture handle's rowid reaches the same row that lookup_ holds.
    ASSERT_TRUE(other.Reget(lookup_.Pointer()).ok());
    other.rec.Date = 200;
    ASSERT_TRUE(other.Put().ok());
  }

  std::unique_ptr<Store> store_ = Store::Create("", true);
  Table<WindowLookup> lookup_{*store_};
  FakeDialogs dialogs_;
};

TEST_F(RelationsUnshownTest, AConflictIsReturnedWithoutABoxAndTheOtherValuesAreRead) {
  ChangeElsewhere();
  lookup_.rec.Title = "Mine";
  const Status status = RelationalUpdate(lookup_, dialogs_, "", UpdateCaller::kFormUnshown);
  EXPECT_EQ(status.code(), ErrorCode::kChangedByAnotherStation);
  EXPECT_TRUE(dialogs_.shown.empty());
  // Both fields come from the reread row: the title that lookup_ had stored and the date written
  // elsewhere. The edit "Mine" is discarded.
  EXPECT_EQ(lookup_.rec.Title, "Editor");
  EXPECT_EQ(lookup_.rec.Date, 200);
  // A conflict with another station is not a refusal by a relation.
  EXPECT_FALSE(RefusedByRelation(status));
}

TEST_F(RelationsUnshownTest, TheOtherModesStillShowTheirBox) {
  struct Case { UpdateCaller caller; const char* caption; };
  for (const Case& c : {Case{UpdateCaller::kOther, "Update Operation Error"},
                        Case{UpdateCaller::kForm, "Record Was Not Updated"}}) {
    SCOPED_TRACE(c.caption);
    dialogs_.shown.clear();
    // A change is made on every pass because the previous case reread the row.
    ChangeElsewhere();
    EXPECT_FALSE(RelationalUpdate(lookup_, dialogs_, "", c.caller).ok());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].caption, c.caption);
  }
}

TEST_F(RelationsUnshownTest, ARefusedDeleteShowsItsOneBoxAndSaysItWasRefused) {
  Table<Schedule> task(*store_);
  task.rec.ID = 1;
  task.rec.Category = "Work";
  ASSERT_TRUE(task.Add().ok());
  Table<Categories> category(*store_);
  category.rec.Category = "Work";
  ASSERT_TRUE(category.Add().ok());

  // Even the unshown caller gets the relation's box when the delete is refused.
  const Status status = RelationalDelete(category, dialogs_, UpdateCaller::kFormUnshown);
  EXPECT_TRUE(RefusedByRelation(status));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Referential Integrity Delete Error");
}

}  // namespace
}  // namespace vtsk
