/*
 * Exercises KeyPager, which reads the rows of one key in pages. First and Last start at either
 * end, After and BeforeRow go on from a row already returned, and AtOrAfter and Before start from
 * a key value. Count, CountBefore and Estimate give sizes and positions, and a pager can be
 * limited to rows sharing leading key values. The fixture adds eleven tasks, one of which the date
 * key leaves out. The file ends with ChangeWatch, which reports each change to the database once,
 * whether made through its own connection or another.
 */
#include "store/key_pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_dialogs.h"
#include "store/change_watch.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

class KeyPagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ten tasks: dates 10..50 with two rows on each date (in added order), in
    // categories "Home" and "Work"; one task without date or time, which the
    // date key leaves out.
    for (int i = 0; i < 10; ++i) AddTask(i + 1, 10 + (i / 2) * 10, i % 2 ? "Work" : "Home");
    AddTask(99, 0, "Home");
  }

  void AddTask(int id, Date date, const std::string& category) {
    Table<Schedule> tasks(*store_);
    tasks.rec.ID = id;
    tasks.rec.Date = date;
    // Time goes blank together with the date, so task 99 is blank in both.
    tasks.rec.Time = date == 0 ? 0 : 100;
    tasks.rec.Category = category;
    tasks.rec.Description = "task " + std::to_string(id);
    ASSERT_TRUE(tasks.Add().ok());
  }

  static std::vector<int> Ids(const std::vector<KeyedRow<Schedule>>& rows) {
    std::vector<int> ids;
    for (const auto& row : rows) ids.push_back(row.rec.ID);
    return ids;
  }

  std::unique_ptr<Store> store_ = Store::Create("", true);
};

TEST_F(KeyPagerTest, PagesForwardAndBackwardThroughEqualKeysWithoutGapsOrRepeats) {
  KeyPager<Schedule> pager(store_->Main(), Schedule::KeyDate);
  // Page sizes 1, 3 and 4 end pages in the middle of a two-row date group, so After must continue
  // from the exact row, not just its date; 20 returns everything in one page.
  for (std::size_t page : {1u, 3u, 4u, 20u}) {
    SCOPED_TRACE(page);
    std::vector<KeyedRow<Schedule>> all, chunk;
    ASSERT_TRUE(pager.First(page, &chunk).ok());
    while (!chunk.empty()) {
      all.insert(all.end(), chunk.begin(), chunk.end());
      // Copied before clear, because chunk.back() refers into the vector being emptied.
      const KeyedRow<Schedule> last = chunk.back();
      chunk.clear();
      ASSERT_TRUE(pager.After(last, page, &chunk).ok());
    }
    EXPECT_EQ(Ids(all), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    all.clear();
    ASSERT_TRUE(pager.Last(page, &chunk).ok());
    while (!chunk.empty()) {
      all.insert(all.end(), chunk.begin(), chunk.end());
      // Walking backward, chunk.back() is the earliest row returned so far, despite the name
      // first.
      const KeyedRow<Schedule> first = chunk.back();
      chunk.clear();
      ASSERT_TRUE(pager.BeforeRow(first, page, &chunk).ok());
    }
    EXPECT_EQ(Ids(all), (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  }
}

TEST_F(KeyPagerTest, StartsAtAnyKeyValueAndReadsWhatLiesBeforeIt) {
  KeyPager<Schedule> pager(store_->Main(), Schedule::KeyDate);
  struct Case { Date date; std::vector<int> after; std::vector<int> before; };
  // Before returns rows in descending order, ending just short of where AtOrAfter starts: for 30
  // it gives 4, 3, 2, and for 1 it gives nothing.
  const Case cases[] = {
      {30, {5, 6, 7}, {4, 3, 2}},     // an existing value: its first row
      {25, {5, 6, 7}, {4, 3, 2}},     // between values: the next one
      {1, {1, 2, 3}, {}},             // before everything
      {60, {}, {10, 9, 8}},           // after everything
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Schedule at;
    at.Date = c.date;
    std::vector<KeyedRow<Schedule>> after, before;
    ASSERT_TRUE(pager.AtOrAfter(at, 3, &after).ok());
    ASSERT_TRUE(pager.Before(at, 3, &before).ok());
    EXPECT_EQ(Ids(after), c.after);
    EXPECT_EQ(Ids(before), c.before);
  }
}

TEST_F(KeyPagerTest, ARangeKeepsToRowsWithTheLeadingKeyValues) {
  Schedule work;
  work.Category = "WORK";   // keys ignore case
  // Given the row work and 1, the pager keeps to rows whose leading key value, the category,
  // equals work's. Because case is ignored, WORK selects ids 2, 4, 6, 8 and 10.
  KeyPager<Schedule> pager(store_->Main(), Schedule::KeyCategoryDate, work, 1);
  std::vector<KeyedRow<Schedule>> first, last, next;
  ASSERT_TRUE(pager.First(100, &first).ok());
  ASSERT_TRUE(pager.Last(2, &last).ok());
  EXPECT_EQ(Ids(first), (std::vector<int>{2, 4, 6, 8, 10}));
  EXPECT_EQ(Ids(last), (std::vector<int>{10, 8}));
  ASSERT_TRUE(pager.After(first.back(), 5, &next).ok());
  EXPECT_TRUE(next.empty()) << "paging ran out of the range";
  EXPECT_EQ(pager.Count(), 5);
  // first[3] is id 8, and ids 2, 4 and 6 come before it within the range, hence 3.
  EXPECT_EQ(pager.CountBefore(first[3]), 3);
}

// The page ends on id 3, which is deleted before After is called. After still resumes at 4 and 5,
// so it needs only the returned row's values, not the row itself.
TEST_F(KeyPagerTest, PagingGoesOnAfterTheRowItStartedFromWasDeleted) {
  KeyPager<Schedule> pager(store_->Main(), Schedule::KeyDate);
  std::vector<KeyedRow<Schedule>> page, next;
  ASSERT_TRUE(pager.First(3, &page).ok());
  Table<Schedule> tasks(*store_);
  // Reget loads the row by its rowid, so Delete removes exactly the page's last row.
  ASSERT_TRUE(tasks.Reget(page.back().rowid).ok());
  ASSERT_TRUE(tasks.Delete().ok());
  ASSERT_TRUE(pager.After(page.back(), 2, &next).ok());
  EXPECT_EQ(Ids(next), (std::vector<int>{4, 5}));
}

TEST_F(KeyPagerTest, CountsAndPositionsLeaveOutRowsASkipBlankKeyHides) {
  KeyPager<Schedule> by_date(store_->Main(), Schedule::KeyDate);
  KeyPager<Schedule> by_id(store_->Main(), Schedule::KeyID);
  EXPECT_EQ(by_date.Count(), 10);
  // Task 99, blank in the date key, is counted by the ID key but not by the date key: 11 against
  // 10.
  EXPECT_EQ(by_id.Count(), 11);
  std::vector<KeyedRow<Schedule>> rows;
  ASSERT_TRUE(by_date.First(10, &rows).ok());
  // The i-th row has exactly i rows before it, so positions leave out the hidden row as well.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(by_date.CountBefore(rows[i]), i);
}

TEST_F(KeyPagerTest, EstimateFollowsTheKeyValueBetweenTheRangesEnds) {
  KeyPager<Schedule> pager(store_->Main(), Schedule::KeyDate);
  struct Case { Date date; double low, high; };
  // The estimate runs from 0 at the lowest date, 10, to 1 at the highest, 50, so 30 is about
  // halfway. Values outside that span give 0 or 1.
  const Case cases[] = {{10, 0, 0}, {30, 0.45, 0.55}, {50, 1, 1}, {5, 0, 0}, {70, 1, 1}};
  for (const Case& c : cases) {
    Schedule at;
    at.Date = c.date;
    const double estimate = pager.Estimate(at);
    EXPECT_GE(estimate, c.low) << c.date;
    EXPECT_LE(estimate, c.high) << c.date;
  }
  Schedule nobody;
  nobody.User = "nobody";
  KeyPager<Schedule> empty(store_->Main(), Schedule::KeyUser, nobody, 1);
  // A range with no rows gives 0.
  EXPECT_EQ(empty.Estimate(Schedule{}), 0);
}

// Two stores on one folder act as two connections. After the other store adds a row, Changed is
// true once and then false until the next change; a write through the watched store itself counts
// too.
TEST(ChangeWatch, SeesCommitsOfAnotherConnectionAndWritesOfItsOwn) {
  test_support::TempFolder folder;
  FakeDialogs dialogs;
  FakeTerminator terminator;
  auto mine = Store::Create(folder.path());
  auto theirs = Store::Create(folder.path());
  ASSERT_TRUE(OpenTable(*mine, TableId::kWindowLookup, {}, dialogs, terminator).ok());
  ASSERT_TRUE(OpenTable(*theirs, TableId::kWindowLookup, {}, dialogs, terminator).ok());

  ChangeWatch watch(mine->Main());
  EXPECT_FALSE(watch.Changed());

  Table<WindowLookup> other(*theirs);
  other.rec.Title = "Editor";
  ASSERT_TRUE(other.Add().ok());
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed()) << "a change is reported once";

  Table<WindowLookup> own(*mine);
  own.rec.Title = "Terminal";
  ASSERT_TRUE(own.Add().ok());
  EXPECT_TRUE(watch.Changed());
}

}  // namespace
}  // namespace vtsk
