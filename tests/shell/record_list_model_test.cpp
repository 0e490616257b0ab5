/*
 * Tests the paged list model over a 20000-row table, read through TableRowSource in title-key
 * order. The model loads 256-row pages from the start, from the end, or around a locator. It grows
 * forward with fetchMore and backward with FetchBackward, and drops top rows to stay within
 * kMaxRows. It can find a row again by rowid, or by the row's last known values once the rowid is
 * gone.
 */
#include "shell/list/record_list_model.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/list/table_row_source.h"
#include "store/store.h"

namespace vtsk {
namespace {

using W = WindowLookup;

// Zero-padding to six digits makes title order match number order: row 5 is W000005, so row i of
// the title key is always TitleOf(i).
std::string TitleOf(int i) {
  char text[16];
  snprintf(text, sizeof text, "W%06d", i);
  return text;
}

class RecordListModelTest : public ::testing::Test {
 protected:
  static constexpr int kRows = 20000;

  void SetUp() override {
    // All 20000 adds go inside one Begin/Commit pair.
    ASSERT_TRUE(store_->Main().Begin(5).ok());
    Table<W> rows(*store_);
    for (int i = 0; i < kRows; ++i) {
      // Each row starts from a cleared record, so no field carries over from the row before.
      rows.Clear();
      rows.rec.Title = TitleOf(i);
      rows.rec.Date = 80000 + i;
      rows.rec.Time = 1;
      ASSERT_TRUE(rows.Add().ok());
    }
    ASSERT_TRUE(store_->Main().Commit().ok());
    model_.SetSource(&source_);
  }

  QString Title(int row) { return model_.data(model_.index(row, 0)).toString(); }

  std::unique_ptr<Store> store_ = Store::Create("", true);
  TableRowSource<W> source_{store_->Main(), W::KeyTitle,
                            {[](const W& w) { return w.Title; },
                             [](const W& w) { return std::to_string(w.Date); }}};
  // Column headers, then one flag per column; the true flag on Date goes with the right alignment
  // checked in the first test.
  RecordListModel model_{{"Title", "Date"}, {false, true}};
};

TEST_F(RecordListModelTest, OpensWithOnePageAndFetchesMoreAPageAtATime) {
  ASSERT_TRUE(model_.ShowFirst().ok());
  // One page is 256 rows, and each fetchMore adds another 256.
  EXPECT_EQ(model_.rowCount(), 256);
  EXPECT_EQ(Title(0), "W000000");
  EXPECT_TRUE(model_.canFetchMore({}));
  model_.fetchMore({});
  EXPECT_EQ(model_.rowCount(), 512);
  EXPECT_EQ(Title(511), "W000511");
  EXPECT_EQ(model_.data(model_.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(RecordListModelTest, TheLocatorAndTheEndsReadOnlyPagesAroundThem) {
  int row = -1;
  ASSERT_TRUE(model_.ShowAt("W012345", &row).ok());
  EXPECT_EQ(Title(row), "W012345");
  // ShowAt reads only the pages near the locator, far fewer than all 20000 rows.
  EXPECT_LT(model_.RowsRead(), 1000u);
  // Ignoring case, "w0123455" sorts after W012345 and before W012346, so the locator lands on
  // W012346.
  ASSERT_TRUE(model_.ShowAt("w0123455", &row).ok());   // between two titles, any case
  EXPECT_EQ(Title(row), "W012346");
  ASSERT_TRUE(model_.ShowLast().ok());
  EXPECT_EQ(Title(model_.rowCount() - 1), QString::fromStdString(TitleOf(kRows - 1)));
  // Showing the end reads at most one page, and nothing follows the last row.
  EXPECT_LE(model_.RowsRead(), 256u);
  EXPECT_FALSE(model_.canFetchMore({}));
}

TEST_F(RecordListModelTest, ScrollingUpPrependsAndTheWindowStaysBounded) {
  int row = -1;
  ASSERT_TRUE(model_.ShowAt("W010000", &row).ok());
  const int before = model_.rowCount();
  const int added = model_.FetchBackward();
  EXPECT_EQ(added, 256);
  EXPECT_EQ(model_.rowCount(), before + added);
  // Prepending 256 rows moves the located row down by exactly that many.
  EXPECT_EQ(Title(row + added), "W010000");
  // Walking forward through the whole table keeps at most kMaxRows rows.
  int dropped = 0;
  // rowsDroppedAtTop reports how many leading rows were removed to keep the model within kMaxRows.
  QObject::connect(&model_, &RecordListModel::rowsDroppedAtTop, [&](int n) { dropped += n; });
  while (model_.canFetchMore({})) {
    model_.fetchMore({});
    ASSERT_LE(static_cast<std::size_t>(model_.rowCount()), RecordListModel::kMaxRows);
  }
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(Title(model_.rowCount() - 1), QString::fromStdString(TitleOf(kRows - 1)));
  // AtStart is false because the top rows were dropped.
  EXPECT_FALSE(model_.AtStart());
  // And back up again, from where the window now starts.
  const QString first = Title(0);
  EXPECT_EQ(model_.FetchBackward(), 256);
  // Reading back from the new top puts the old first row at index 256.
  EXPECT_EQ(Title(256), first);
}

TEST_F(RecordListModelTest, ShowAroundFindsTheRowOrWhereItWas) {
  int row = -1;
  ASSERT_TRUE(model_.ShowAt("W005000", &row).ok());
  // The anchor is copied before the delete below, so it keeps the old values to fall back on.
  const ListRow anchor = *model_.RowAt(row);
  ASSERT_TRUE(model_.ShowAround(anchor.rowid, &anchor, &row).ok());
  EXPECT_EQ(Title(row), "W005000");
  EXPECT_EQ(Title(row - 1), "W004999");

  Table<W> rows(*store_);
  ASSERT_TRUE(rows.Reget(anchor.rowid).ok());
  ASSERT_TRUE(rows.Delete().ok());
  // With the rowid gone, ShowAround positions by the anchor's values and lands on the title that
  // followed.
  ASSERT_TRUE(model_.ShowAround(anchor.rowid, &anchor, &row).ok());
  EXPECT_EQ(Title(row), "W005001") << "the row that followed the deleted one";
  EXPECT_EQ(Title(row - 1), "W004999");
}

TEST(RecordListModel, AnEmptyTableShowsNoRowsAndFetchesNothing) {
  auto store = Store::Create("", true);
  TableRowSource<W> source(store->Main(), W::KeyTitle, {[](const W& w) { return w.Title; }});
  RecordListModel model({"Title"}, {false});
  model.SetSource(&source);
  ASSERT_TRUE(model.ShowFirst().ok());
  int row = 0;
  ASSERT_TRUE(model.ShowAt("x", &row).ok());
  // On an empty table, ShowAt still succeeds but reports row -1.
  EXPECT_EQ(row, -1);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.canFetchMore({}));
  EXPECT_EQ(model.FetchBackward(), 0);
}

}  // namespace
}  // namespace vtsk
