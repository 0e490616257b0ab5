/*
 * Tests that the run preview the editor shows for an unsaved task matches what the stored task
 * later yields. The cases cover shifted, excepted, skipped, one-off and month-end schedules, and
 * each moment that an exception shifted must record the day it moved from. The fixture reads the
 * holidays from the store and builds the preview of a stored task the same way the run preview
 * does.
 */
#include "tasks/next_dates.h"

#include "engine/run_preview.h"
#include "tasks/task_edit.h"
#include "tests/tasks/tasks_fixture.h"

namespace vtsk {
namespace {

class NextDatesTest : public TasksTest {
 protected:
  // Holidays are read in date-key order, the form that both previews take them in.
  std::vector<Holidays> HolidayRows() {
    std::vector<Holidays> rows;
    Table<Holidays> table(db());
    table.SetFirst(Holidays::KeyHolidayDate);
    while (table.Next().ok()) rows.push_back(table.rec);
    return rows;
  }
  // What `vtsk next` shows for task `id` as stored.
  std::vector<RunMoment> StoredPreview(std::int32_t id) {
    const Schedule task = *Task(id);
    std::optional<Schedule> copy;
    // A nonzero ExceptionLink names the copy that runs instead, so that copy is fetched as well.
    if (task.ExceptionLink != 0) copy = Task(task.ExceptionLink);
    std::vector<RunMoment> moments;
    // Uses the same count of moments as the editor preview, so the two lists can be compared
    // whole.
    PreviewRuns(task, copy, HolidayRows(), clock_.Today(), kNextDatesShown, dialogs_,
                [&moments](const RunMoment& m) { moments.push_back(m); });
    return moments;
  }
};

Schedule Shifting(Schedule task, const char* shift) {
  task.ExceptWeekends = true;
  task.ShiftType = shift;
  return task;
}

TEST_F(NextDatesTest, PreviewBeforeSavingIsWhatTheStoredTaskWillDo) {
  const Date friday = MakeDate(3, 1, 2024);
  const Date saturday = friday + 1;
  Schedule weekly_saturday = WeeklyTask(1, "weekly", saturday, HM(9, 0));
  weekly_saturday.Sunday = weekly_saturday.Monday = weekly_saturday.Tuesday =
      weekly_saturday.Wednesday = weekly_saturday.Thursday = weekly_saturday.Friday = false;
  Schedule holidays_next = WeeklyTask(1, "daily but holidays", friday, HM(9, 0));
  holidays_next.ExceptHolidays = true;
  holidays_next.ShiftType = "Next Day";
  Schedule every_half_hour = WeeklyTask(1, "half hourly", friday, HM(12, 30));
  every_half_hour.ScheduleType = "Custom";
  every_half_hour.Every = 30;
  every_half_hour.EveryType = "minute(s)";
  every_half_hour.ExceptTime = true;
  every_half_hour.ExceptTimeBegin = HM(12, 0);
  every_half_hour.ExceptTimeEnd = HM(13, 0);
  Schedule skipped = WeeklyTask(1, "skip next", friday, HM(9, 0));
  skipped.SkipNextTime = true;
  Schedule once = WeeklyTask(1, "once", saturday, HM(9, 0));
  once.ScheduleType = "Once";
  once.ExceptWeekends = true;
  once.ShiftType = "Next Day";
  Schedule monthly_end = WeeklyTask(1, "month end", MakeDate(1, 31, 2024), HM(9, 0));
  monthly_end.ScheduleType = "Day of Month";
  monthly_end.LastDayofMonth = true;
  monthly_end.ExceptWeekends = true;
  monthly_end.ShiftType = "Previous Day";

  // Moved to a Wednesday with "&Skip Next Time" still ticked: the old copy
  // stays linked and runs instead.
  Schedule moved = Shifting(WeeklyTask(1, "moved, still skipping", friday + 5, HM(8, 0)),
                            "Next Day");
  moved.SkipNextTime = true;
  // Points at the copy that the stored row already links, so the edit keeps that link.
  moved.ExceptionLink = 2;

  const Schedule cases[] = {
      WeeklyTask(1, "plain", friday, HM(9, 0)),
      moved,
      Shifting(weekly_saturday, "Next Day"),
      Shifting(weekly_saturday, "Previous Day"),
      Shifting(WeeklyTask(1, "daily, weekends passed over", saturday, HM(9, 0)),
               "Skip (to Next Valid"),
      holidays_next,
      every_half_hour,
      skipped,
      once,
      monthly_end,
  };
  for (const Schedule& task : cases) {
    SCOPED_TRACE(task.Description);
    // Each case starts from a freshly set-up store, so the save in one case cannot change the
    // next.
    SetUp();
    AddHoliday(MakeDate(3, 4, 2024));
    AddHoliday(MakeDate(3, 5, 2023), /*annual=*/true);   // found on 5 March 2024
    // As stored before the edit: a Saturday passed over, its copy on Tuesday
    // (Monday is a holiday).
    Schedule before = Shifting(WeeklyTask(1, "before", saturday, HM(8, 0)), "Next Day");
    before.ExceptHolidays = true;
    before.SkipNextTime = true;
    before.ExceptionLink = 2;
    Add(before);
    Schedule old_copy = before;
    old_copy.ID = 2;
    old_copy.ScheduleType = "Once";
    old_copy.SkipNextTime = false;
    old_copy.ExceptionLink = 0;
    old_copy.Date = saturday + 3;
    Add(old_copy);

    Table<Schedule> schedule(db());
    schedule.rec.ID = 1;
    ASSERT_TRUE(schedule.Get(Schedule::KeyID).ok());
    // The edit session must be opened on the stored row before its record is replaced, since the
    // save takes both the table and the session.
    EditSession session = BeginChange(schedule);
    schedule.rec = task;
    const std::vector<RunMoment> preview =
        NextDates(schedule.rec, HolidayRows(), {clock_.Today(), clock_.Now()},
                  Task(schedule.rec.ExceptionLink));
    // "Once" yields its single run; every other case fills all five moments.
    EXPECT_EQ(preview.size(), task.ScheduleType == "Once" ? 1u : 5u);

    Table<Holidays> holidays(db());
    // The save has to complete for the stored row to hold the edited task that the preview was
    // made from.
    ASSERT_EQ(SaveTask(schedule, Exceptions(holidays), session, dialogs_),
              SaveOutcome::kCompleted);
    EXPECT_EQ(preview, StoredPreview(1));
  }
}

TEST_F(NextDatesTest, ShiftedDayShowsTheDayItMovedFrom) {
  // Saturdays only, weekends shifted to the next day: each run is on the
  // Monday after, moved from its Saturday.
  const Date saturday = MakeDate(3, 2, 2024);
  Schedule task = WeeklyTask(1, "saturdays", saturday, HM(9, 0));
  task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = false;
  task = Shifting(task, "Next Day");
  // Each moment holds the run date, its time and the Saturday it was moved from: two days later
  // each time, one week apart.
  const std::vector<RunMoment> want = {
      {saturday + 2, HM(9, 0), saturday},
      {saturday + 9, HM(9, 0), saturday + 7},
      {saturday + 16, HM(9, 0), saturday + 14},
      {saturday + 23, HM(9, 0), saturday + 21},
      {saturday + 30, HM(9, 0), saturday + 28},
  };
  EXPECT_EQ(NextDates(task, {}, {clock_.Today(), clock_.Now()}), want);
}

TEST_F(NextDatesTest, ATaskWithoutADateShowsNoMoments) {
  Schedule task = WeeklyTask(1, "weekly", 0, HM(9, 0));
  // With a zero date there is nothing to count from, so the list is empty.
  EXPECT_TRUE(NextDates(task, {}, {clock_.Today(), clock_.Now()}).empty());
}

TEST_F(NextDatesTest, ShowsNoBoxForACustomTaskWithoutUnit) {
  Schedule task = WeeklyTask(1, "no unit", MakeDate(3, 1, 2024), HM(9, 0));
  task.ScheduleType = "Custom";
  task.EveryType = "";
  const std::vector<RunMoment> moments = NextDates(task, {}, {clock_.Today(), clock_.Now()});
  // A custom schedule with a blank unit still fills five moments, and no dialog is raised while
  // the preview is built.
  EXPECT_EQ(moments.size(), 5u);
  EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
}  // namespace vtsk
