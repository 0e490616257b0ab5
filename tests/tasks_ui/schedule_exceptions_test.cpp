/*
 * Tests the ScheduleExceptions window, which edits a task's exception choices: holidays, weekends,
 * weekdays, the shift action and an excluded time range. The window is opened directly over task_,
 * or through UpdateSchedule's "Except" button. The tests check how the checks enable other
 * controls, and that the choices go only into the editor's task and never to the stored row.
 */
#include "tasks/ui/schedule_exceptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>

#include "tasks/ui/update_schedule.h"
#include "tests/tasks_ui/editor_fixture.h"

namespace vtsk {
namespace {

class ScheduleExceptionsTest : public EditorTest {
 protected:
  bool Enabled(const char* name) { return Find(window_, name)->isEnabled(); }
  void Open() {
    window_ = new ScheduleExceptions(task_, context_);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->show();
  }
  Schedule task_ = MondayTask(1);
  QPointer<ScheduleExceptions> window_;
};

// The checks clicked in turn, and what is enabled afterwards.
TEST_F(ScheduleExceptionsTest, EnablingFollowsTheChecks) {
  // Each row lists the checks clicked in order, then whether ExceptWeekends, ExceptWeekdays,
  // ShiftType and the two time entries should be enabled.
  struct Row {
    std::vector<const char*> clicks;
    bool weekends, weekdays, action, times;
  };
  // Traced: one click on ExceptWeekends disables ExceptWeekdays and enables ShiftType; a second
  // click restores the starting state.
  const Row rows[] = {
      {{}, true, true, false, false},
      {{"ExceptHolidays"}, true, true, true, false},
      {{"ExceptHolidays", "ExceptHolidays"}, true, true, false, false},
      {{"ExceptWeekends"}, true, false, true, false},
      {{"ExceptWeekends", "ExceptWeekends"}, true, true, false, false},
      {{"ExceptWeekdays"}, false, true, true, false},
      {{"ExceptTime"}, true, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.clicks.empty() ? "none" : row.clicks.front());
    // A fresh task and window for each row, so clicks from one row do not carry into the next.
    task_ = MondayTask(1);
    Open();
    for (const char* name : row.clicks) Click(window_, name);
    EXPECT_EQ(Enabled("ExceptWeekends"), row.weekends);
    EXPECT_EQ(Enabled("ExceptWeekdays"), row.weekdays);
    EXPECT_EQ(Enabled("ShiftType"), row.action);
    EXPECT_EQ(Enabled("ExceptTimeBegin"), row.times);
    EXPECT_EQ(Enabled("ExceptTimeEnd"), row.times);
    window_->close();
  }
}

TEST_F(ScheduleExceptionsTest, BothDayChecksAreEnabledOnOpeningWhateverTheirValues) {
  // The two day checks disable each other only when clicked; a task opened with both set shows
  // both enabled.
  task_.ExceptWeekends = task_.ExceptWeekdays = true;
  Open();
  EXPECT_TRUE(Enabled("ExceptWeekends"));
  EXPECT_TRUE(Enabled("ExceptWeekdays"));
  EXPECT_TRUE(Enabled("ShiftType"));
}

TEST_F(ScheduleExceptionsTest, ChoicesGoIntoTheTaskAndTheStoredTaskIsLeftAlone) {
  task_.ScheduleType = "Day of Month";
  task_.Every1st = true;
  const std::int64_t row = Add(task_);
  QPointer<UpdateSchedule> editor =
      UpdateSchedule::Open({EditRequest::kChange, row, {}, 0, {}}, context_);
  ASSERT_FALSE(editor.isNull());
  Click(editor, "Except");
  auto* window = editor->findChild<ScheduleExceptions*>();
  ASSERT_NE(window, nullptr);
  Click(window, "ExceptWeekends");
  Click(window, "ShiftType:Skip (to Next Valid Day)");
  Click(window, "ExceptTime");
  Type(window, "ExceptTimeBegin", "12:00");
  // "1:00PM" is read as 13:00, the same value that HM(13, 0) gives.
  Type(window, "ExceptTimeEnd", "1:00PM");
  window->grab().save("/tmp/vtsk-exceptions.png");
  Click(window, "Close");
  QTest::qWait(0);
  EXPECT_TRUE(editor->Task().ExceptWeekends);
  EXPECT_EQ(editor->Task().ShiftType, "Skip (to Next Valid");
  EXPECT_EQ(editor->Task().ExceptTimeBegin, HM(12, 0));
  EXPECT_EQ(editor->Task().ExceptTimeEnd, HM(13, 0));
  // While the editor is open the stored row still equals task_; Cancel afterwards writes nothing
  // either.
  EXPECT_EQ(AllTasks()[0], task_);
  Click(editor, "Cancel");
  QTest::qWait(0);
  EXPECT_EQ(AllTasks()[0], task_);
}

}  // namespace
}  // namespace vtsk
