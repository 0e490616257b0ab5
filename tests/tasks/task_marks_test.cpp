/*
 * Tests TaskMarks, which keeps marks on Schedule rows, each mark a row position and a task ID,
 * separately for each user and list. The fixture adds weekly tasks and removes them by ID, and its
 * helpers turn a failing status from Marked or Count into a test failure. The tests cover setting,
 * clearing and counting marks, keeping users and lists apart, and hiding a mark whose row was
 * taken over by another task.
 */
#include "tasks/task_marks.h"

#include "tests/tasks/tasks_fixture.h"

namespace vtsk {
namespace {

using Mark = TaskMarks::Mark;

class TaskMarksTest : public TasksTest {
 protected:
  // Adds a task and returns its row.
  std::int64_t AddTask(std::int32_t id) {
    Table<Schedule> table(db());
    table.rec = WeeklyTask(id, "task " + std::to_string(id), MakeDate(3, 1, 2024), HM(9, 0));
    EXPECT_TRUE(table.Add().ok());
    return table.Pointer();
  }
  void Remove(std::int32_t id) {
    // Get by the ID key finds the row first, so Delete removes that task's row.
    Table<Schedule> table(db());
    table.rec.ID = id;
    ASSERT_TRUE(table.Get(Schedule::KeyID).ok());
    ASSERT_TRUE(table.Delete().ok());
  }
  std::vector<Mark> MarkedBy(TaskMarks& marks) {
    std::vector<Mark> out;
    EXPECT_TRUE(marks.Marked(&out).ok());
    return out;
  }
  std::int64_t CountOf(TaskMarks& marks) {
    // Starts at -1 so a failed Count reads as -1 and not as a real total such as 0.
    std::int64_t n = -1;
    EXPECT_TRUE(marks.Count(&n).ok());
    return n;
  }
};

TEST_F(TaskMarksTest, SetTestCountClearAndClearAll) {
  const std::int64_t a = AddTask(1), b = AddTask(2), c = AddTask(3);
  TaskMarks marks(store_->Tags(), db(), /*user=*/7);
  ASSERT_TRUE(marks.Set(a, 1).ok());
  ASSERT_TRUE(marks.Set(c, 3).ok());
  // A second Set of the same row and ID leaves the count at 2, not 3.
  ASSERT_TRUE(marks.Set(c, 3).ok());   // marking twice keeps one mark
  EXPECT_TRUE(marks.IsMarked(a, 1));
  EXPECT_FALSE(marks.IsMarked(b, 2));
  EXPECT_EQ(CountOf(marks), 2);
  EXPECT_EQ(MarkedBy(marks), (std::vector<Mark>{{a, 1}, {c, 3}}));

  ASSERT_TRUE(marks.Clear(a).ok());
  ASSERT_TRUE(marks.Clear(b).ok());    // clearing an unmarked row is no error
  EXPECT_FALSE(marks.IsMarked(a, 1));
  EXPECT_EQ(MarkedBy(marks), (std::vector<Mark>{{c, 3}}));

  ASSERT_TRUE(marks.ClearAll().ok());
  EXPECT_EQ(CountOf(marks), 0);
}

TEST_F(TaskMarksTest, MarksBelongToOneUserAndOneList) {
  const std::int64_t a = AddTask(1), b = AddTask(2);
  TaskMarks mine(store_->Tags(), db(), 1);
  TaskMarks theirs(store_->Tags(), db(), 2);
  // A fourth argument gives a second list for the same user 1; its marks are not seen by mine.
  TaskMarks other_list(store_->Tags(), db(), 1, /*table=*/2);
  ASSERT_TRUE(mine.Set(a, 1).ok());
  ASSERT_TRUE(theirs.Set(b, 2).ok());
  ASSERT_TRUE(other_list.Set(b, 2).ok());
  EXPECT_EQ(MarkedBy(mine), (std::vector<Mark>{{a, 1}}));
  EXPECT_FALSE(mine.IsMarked(b, 2));

  // ClearAll on mine leaves theirs (user 2) and other_list (list 2) with one mark each.
  ASSERT_TRUE(mine.ClearAll().ok());
  EXPECT_EQ(CountOf(mine), 0);
  EXPECT_EQ(CountOf(theirs), 1);
  EXPECT_EQ(CountOf(other_list), 1);
}

TEST_F(TaskMarksTest, StaleMarkAfterDeleteAndReAddIsNotShown) {
  AddTask(1);
  const std::int64_t last = AddTask(2);
  TaskMarks marks(store_->Tags(), db(), 1);
  ASSERT_TRUE(marks.Set(last, 2).ok());
  Remove(2);
  // The next task added takes the removed last row's position.
  const std::int64_t reused = AddTask(9);
  // The rest of the test needs the new task to land on the row the deleted one had.
  ASSERT_EQ(reused, last);

  // The old mark holds row last with ID 2, and the row now has ID 9, so it is not shown as marked.
  EXPECT_FALSE(marks.IsMarked(reused, 9));
  EXPECT_TRUE(MarkedBy(marks).empty());
  EXPECT_EQ(CountOf(marks), 0);
  // Marking the new task replaces the stale mark.
  ASSERT_TRUE(marks.Set(reused, 9).ok());
  EXPECT_EQ(MarkedBy(marks), (std::vector<Mark>{{reused, 9}}));
}

}  // namespace
}  // namespace vtsk
