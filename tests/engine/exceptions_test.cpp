/*
 * Checks ApplyExceptions on a task read back from the real store, comparing the record the handle
 * is left holding with what was written to the row. The cases cover Once tasks, weekend and
 * weekday exclusion, excepted time ranges including ones that wrap past midnight, holiday shifts
 * that add a linked Once copy, when an earlier copy is replaced, and how annual holidays are
 * rolled forward first. Loops that reuse a task number delete the row, or call SetUp, between
 * cases.
 */
#include "engine/exceptions.h"

#include "tests/engine/engine_fixture.h"

namespace vtsk {
namespace {

class ExceptionsTest : public EngineTest {
 protected:
  // Whether ApplyExceptions reported a write, and a copy of the handle's record after the call.
  struct Applied {
    bool wrote;
    Schedule buffer;
  };
  // Reads task `id` as the due scan or the editor would and applies its
  // exceptions on that handle.
  Applied Apply(std::int32_t id, bool keep_previous_copy = true) {
    Table<Schedule> schedule(db());
    Table<Holidays> holidays(db());
    schedule.rec.ID = id;
    // EXPECT rather than ASSERT because this helper returns a value, so a failed read still
    // reaches ApplyExceptions.
    EXPECT_TRUE(schedule.Get(Schedule::KeyID).ok());
    const bool wrote =
        ApplyExceptions(schedule, {holidays, db(), clock_, dialogs_}, keep_previous_copy);
    return {wrote, schedule.rec};
  }
};

TEST_F(ExceptionsTest, OnceTaskHasItsExceptionsClearedInTheBufferOnly) {
  Schedule task = CustomTask(1, "once", MakeDate(3, 2, 2024), HM(12, 30));   // a Saturday
  task.ScheduleType = "Once";
  task.ExceptWeekends = task.ExceptWeekdays = task.ExceptHolidays = task.ExceptTime = true;
  task.ExceptTimeBegin = HM(12, 0);
  task.ExceptTimeEnd = HM(13, 0);
  task.ExceptOther = "other";
  task.ShiftType = "Next Day";
  Add(task);

  const Applied applied = Apply(1);
  // A Once task's exceptions are dropped instead of applied, so its Saturday date is not skipped
  // even with weekends excluded, and nothing is written.
  EXPECT_FALSE(applied.wrote);
  EXPECT_FALSE(applied.buffer.ExceptWeekends || applied.buffer.ExceptWeekdays ||
               applied.buffer.ExceptHolidays || applied.buffer.ExceptTime);
  EXPECT_EQ(applied.buffer.ExceptTimeBegin, 0);
  EXPECT_EQ(applied.buffer.ExceptTimeEnd, 0);
  EXPECT_EQ(applied.buffer.ExceptOther, "");
  EXPECT_FALSE(applied.buffer.SkipNextTime);
  // The stored row still carries every flag, range and shift, so the clearing happened in the
  // buffer only.
  EXPECT_EQ(AllTasks(), std::vector<Schedule>{task});   // nothing written, no copy
}

TEST_F(ExceptionsTest, WeekendsWinOverWeekdays) {
  struct Case { Date date; bool excluded; };
  const Case cases[] = {
      {MakeDate(3, 2, 2024), true},    // Saturday
      {MakeDate(3, 6, 2024), false},   // Wednesday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Schedule task = CustomTask(1, "both", c.date, HM(9, 0));
    task.ExceptWeekends = task.ExceptWeekdays = true;
    Add(task);
    const Applied applied = Apply(1);
    EXPECT_EQ(applied.wrote, c.excluded);
    // With both flags set the weekday flag is cleared in every case, so Wednesday passes and only
    // Saturday is excluded, marked SkipNextTime and written with the cleared flag.
    EXPECT_FALSE(applied.buffer.ExceptWeekdays);
    EXPECT_EQ(applied.buffer.SkipNextTime, c.excluded);
    EXPECT_EQ(applied.buffer.Date, c.date);
    if (c.excluded) {
      EXPECT_FALSE(Task(1)->ExceptWeekdays);
      EXPECT_TRUE(Task(1)->SkipNextTime);
    }
    // Removing the row lets the next case add task 1 again.
    Table<Schedule> t(db());
    t.rec.ID = 1;
    ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
    ASSERT_TRUE(t.Delete().ok());
  }
}

TEST_F(ExceptionsTest, TimeRange) {
  const Date day = MakeDate(3, 6, 2024);
  struct Case {
    const char* name;
    int every;
    const char* unit;
    Time begin, end, at;
    bool moved;
    Date want_date;
    Time want_time;
  };
  // Worked example: every 30 minutes at 12:30 inside 12:00-13:00 moves to 13:00 the same day,
  // while a daily task moves to 13:00 the next day. For the night range 18:00-08:00, 18:30 goes to
  // 08:00 next morning and 03:00 to 08:00 the same day; an end of 00:00 or 0 becomes
  // kTimeOfDayEnd.
  const Case cases[] = {
      {"every 30 minutes keeps its day, gets the range end", 30, "minute(s)", HM(12, 0),
       HM(13, 0), HM(12, 30), true, day, HM(13, 0)},
      {"daily moves to its next day at the range end", 1, "day(s)", HM(12, 0), HM(13, 0),
       HM(12, 30), true, day + 1, HM(13, 0)},
      {"the range's ends are inside", 2, "hour(s)", HM(12, 0), HM(13, 0), HM(12, 0), true, day,
       HM(13, 0)},
      {"outside the range nothing moves", 30, "minute(s)", HM(12, 0), HM(13, 0), HM(13, 30),
       false, day, HM(13, 30)},
      // A range whose begin is after its end covers the night.
      {"90 minutes in the evening part waits for the morning", 90, "minute(s)", HM(18, 0),
       HM(8, 0), HM(18, 30), true, day + 1, HM(8, 0)},
      {"90 minutes after midnight waits for the same morning", 90, "minute(s)", HM(18, 0),
       HM(8, 0), HM(3, 0), true, day, HM(8, 0)},
      {"daily in the night goes past its next night", 1, "day(s)", HM(22, 0), HM(6, 0),
       HM(23, 0), true, day + 2, HM(6, 0)},
      {"the day between night ends is free", 90, "minute(s)", HM(18, 0), HM(8, 0), HM(12, 0),
       false, day, HM(12, 0)},
      {"00:00 as the end means end of day", 30, "minute(s)", HM(22, 0), HM(0, 0), HM(23, 0),
       true, day, kTimeOfDayEnd},
      {"00:00 as the end leaves the early morning free", 30, "minute(s)", HM(22, 0), HM(0, 0),
       HM(0, 30), false, day, HM(0, 30)},
      {"end 0 means end of day", 1, "day(s)", HM(12, 0), 0, HM(23, 59), true, day + 1,
       kTimeOfDayEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule task = CustomTask(7, "ranged", day, c.at, c.every, c.unit);
    task.ExceptTime = true;
    task.ExceptTimeBegin = c.begin;
    task.ExceptTimeEnd = c.end;
    Add(task);
    const Applied applied = Apply(7);
    // wrote is true exactly when the occurrence moved, and then the stored row holds the new date
    // and time.
    EXPECT_EQ(applied.wrote, c.moved);
    EXPECT_EQ(applied.buffer.Date, c.want_date);
    EXPECT_EQ(applied.buffer.Time, c.want_time);
    if (c.moved) {
      EXPECT_EQ(Task(7)->Date, c.want_date);
      EXPECT_EQ(Task(7)->Time, c.want_time);
    }
    EXPECT_EQ(AllTasks().size(), 1u);
    Table<Schedule> t(db());
    t.rec.ID = 7;
    ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
    ASSERT_TRUE(t.Delete().ok());
  }
}

TEST_F(ExceptionsTest, ALongStepKeepsALiveTaskLive) {
  // Given a yearly task on 1 June 2026 at 12:00 with 11:00-13:00 excepted:
  // the attempts walk it past 2099, but it lands on 1 June 2027 at 13:00
  // and is not stored as finished.
  Schedule task = CustomTask(7, "yearly", MakeDate(6, 1, 2026), HM(12, 0));
  task.ScheduleType = "Yearly";
  task.ExceptTime = true;
  task.ExceptTimeBegin = HM(11, 0);
  task.ExceptTimeEnd = HM(13, 0);
  Add(task);
  const Applied applied = Apply(7);
  EXPECT_TRUE(applied.wrote);
  EXPECT_EQ(Task(7)->Date, MakeDate(6, 1, 2027));
  EXPECT_EQ(Task(7)->Time, HM(13, 0));
  // Completed is read from the stored row, which the long search must not mark finished.
  EXPECT_FALSE(Task(7)->Completed);
}

TEST_F(ExceptionsTest, NoShiftedCopyOnAMomentTheTaskRunsAtAnyway) {
  // A holiday on Friday 15 March 2024; the task's occurrence is that day at
  // 09:00 and it excludes holidays.
  const Date holiday = MakeDate(3, 15, 2024);
  struct Case {
    const char* name;
    int every;
    const char* unit;
    const char* shift;
    Date now;           // the clock when the exceptions are applied
    Date copy_date;     // 0: no copy
  };
  // A copy is made only when the shifted moment is neither a run of the task anyway nor already
  // past. 24 hours after 09:00 is a run for an hourly task but not for one every 5 hours. At 10:00
  // on the 14th, 09:00 that day has passed.
  const Case cases[] = {
      {"daily, next day: it runs on the 16th anyway", 1, "day(s)", "Next Day", holiday - 1, 0},
      {"every 2 days, next day: the 16th is no run of its own", 2, "day(s)", "Next Day",
       holiday - 1, holiday + 1},
      {"hourly, next day: it runs at 09:00 on the 16th anyway", 1, "hour(s)", "Next Day",
       holiday - 1, 0},
      {"every 5 hours, next day: 09:00 on the 16th is no run of its own", 5, "hour(s)",
       "Next Day", holiday - 1, holiday + 1},
      {"daily, previous day, the 14th already run", 1, "day(s)", "Previous Day", holiday - 1, 0},
      {"daily, previous day, the 14th still to come", 1, "day(s)", "Previous Day", holiday - 5,
       holiday - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a new store, so holidays and tasks from earlier cases do not pile up.
    SetUp();
    AddHoliday(holiday);
    // 10:00 on the case's day, an hour after the task's 09:00.
    clock_.Set(c.now, HM(10, 0));
    Schedule task = CustomTask(1, "backup", holiday, HM(9, 0), c.every, c.unit);
    task.ExceptHolidays = true;
    task.ShiftType = c.shift;
    Add(task);
    EXPECT_TRUE(Apply(1).wrote);
    const Schedule stored = *Task(1);
    EXPECT_TRUE(stored.SkipNextTime);
    // The task keeps the holiday as its date with SkipNextTime set; any copy is a separate row
    // reached through ExceptionLink.
    EXPECT_EQ(stored.Date, holiday);
    // A copy_date of 0 marks a case where no copy may be made, so the link stays 0 and the task is
    // the only row.
    if (c.copy_date == 0) {
      EXPECT_EQ(stored.ExceptionLink, 0);
      EXPECT_EQ(AllTasks().size(), 1u);
    } else {
      ASSERT_NE(stored.ExceptionLink, 0);
      EXPECT_EQ(Task(stored.ExceptionLink)->Date, c.copy_date);
    }
  }
}

TEST_F(ExceptionsTest, SaturdayShiftsToTuesdayPastAMondayHoliday) {
  // Given a weekly Saturday task excluding weekends and holidays, shifted to
  // the next day, with Monday 4 March a holiday: the copy lands on Tuesday.
  const Date saturday = MakeDate(3, 2, 2024);
  AddHoliday(MakeDate(3, 4, 2024));
  Schedule task = CustomTask(3, "weekly", saturday, HM(10, 0), 1, "week(s)");
  task.ExceptWeekends = task.ExceptHolidays = true;
  task.ShiftType = "Next Day";
  task.Message = "take out the bins";
  Add(task);

  const Applied applied = Apply(3);
  EXPECT_TRUE(applied.wrote);
  const std::optional<Schedule> recurring = Task(3);
  ASSERT_TRUE(recurring);
  EXPECT_EQ(recurring->Date, saturday);
  EXPECT_TRUE(recurring->SkipNextTime);
  ASSERT_NE(recurring->ExceptionLink, 0);
  EXPECT_EQ(applied.buffer, *recurring);   // the caller finds the stored task in its buffer

  const std::optional<Schedule> copy = Task(recurring->ExceptionLink);
  ASSERT_TRUE(copy);
  // The copy takes number 4, one past the only existing row, 3.
  EXPECT_EQ(copy->ID, 4);
  EXPECT_EQ(copy->Date, MakeDate(3, 5, 2024));
  // Tuesday, which Weekday numbers 2: Saturday and Sunday are skipped as weekends and Monday the
  // 4th as a holiday.
  EXPECT_EQ(Weekday(copy->Date), 2);
  EXPECT_EQ(copy->Time, HM(10, 0));
  // The copy is a plain Once task at the original time, with no skip and no link of its own,
  // carrying the recurring task's message and description.
  EXPECT_EQ(copy->ScheduleType, "Once");
  EXPECT_FALSE(copy->SkipNextTime);
  EXPECT_EQ(copy->ExceptionLink, 0);
  EXPECT_EQ(copy->Message, "take out the bins");
  EXPECT_EQ(copy->Description, "weekly");
}

TEST_F(ExceptionsTest, PreviousDayShiftOfASundayLandsOnFriday) {
  Schedule task = CustomTask(1, "sunday", MakeDate(3, 3, 2024), HM(8, 0), 1, "week(s)");
  task.ExceptWeekends = true;
  task.ShiftType = "Previous Day";
  Add(task);
  clock_.Set(MakeDate(2, 29, 2024), HM(9, 0));   // saved on the Thursday before
  EXPECT_TRUE(Apply(1).wrote);
  // Sunday 3 March shifted back lands on Saturday, also a weekend, so the copy goes to Friday 1
  // March.
  EXPECT_EQ(Task(Task(1)->ExceptionLink)->Date, MakeDate(3, 1, 2024));

  // Saved on the Friday after 08:00, the copy's moment has passed: none is
  // made (it would run at once, as a missed task, a moment already gone).
  clock_.Set(MakeDate(3, 1, 2024), HM(9, 0));
  Table<Schedule> editor(db());
  editor.rec.ID = 1;
  ASSERT_TRUE(editor.Get(Schedule::KeyID).ok());
  // Clearing SkipNextTime through a second handle and saving acts as the editor's save before the
  // exceptions are applied again.
  editor.rec.SkipNextTime = false;
  ASSERT_TRUE(editor.Put().ok());
  // Passing false removes the copy made above; the new one would fall on Friday 08:00, already
  // past at 09:00, so none takes its place.
  EXPECT_TRUE(Apply(1, /*keep_previous_copy=*/false).wrote);
  EXPECT_EQ(Task(1)->ExceptionLink, 0);
  EXPECT_TRUE(Task(1)->SkipNextTime);
  EXPECT_EQ(AllTasks().size(), 1u);   // the earlier copy was replaced by none
}

TEST_F(ExceptionsTest, OnlyTheEditorReplacesTheEarlierCopy) {
  struct Case { bool keep_previous_copy; std::size_t rows; };
  // When kept, the first copy stays beside the new one, giving three rows; when replaced, only the
  // task and the new copy remain.
  for (const Case c : {Case{true, 3}, Case{false, 2}}) {
    SCOPED_TRACE(c.keep_previous_copy);
    // Clears every row left by the previous case.
    for (const Schedule& row : AllTasks()) {
      Table<Schedule> t(db());
      t.rec.ID = row.ID;
      ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
      ASSERT_TRUE(t.Delete().ok());
    }
    Schedule task = CustomTask(1, "weekly", MakeDate(3, 2, 2024), HM(8, 0), 1, "week(s)");
    task.ExceptWeekends = true;
    task.ShiftType = "Next Day";
    Add(task);
    ASSERT_TRUE(Apply(1).wrote);
    const std::int32_t first_copy = Task(1)->ExceptionLink;
    // A second Apply on the same row makes another copy under a new number.
    ASSERT_TRUE(Apply(1, c.keep_previous_copy).wrote);   // saved again
    EXPECT_NE(Task(1)->ExceptionLink, first_copy);
    EXPECT_EQ(Task(first_copy).has_value(), c.keep_previous_copy);
    EXPECT_EQ(AllTasks().size(), c.rows);
  }
}

TEST_F(ExceptionsTest, TheEditorReplacesOnlyAPendingCopy) {
  // Given a shifted copy that has since run and been removed, its number
  // taken by another row: saving the task again in the editor keeps that row.
  struct Case { const char* name; const char* type; bool disabled; bool kept; };
  // Only a pending Once row at the old number is deleted; a row that is disabled and completed, or
  // a Custom row holding that number, survives.
  const Case cases[] = {
      {"the copy still pending", "Once", false, false},
      {"the copy's own history copy", "Once", true, true},
      {"a recurring task added since", "Custom", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Schedule& row : AllTasks()) {
      Table<Schedule> t(db());
      t.rec.ID = row.ID;
      ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
      ASSERT_TRUE(t.Delete().ok());
    }
    Schedule task = CustomTask(1, "weekly", MakeDate(3, 2, 2024), HM(8, 0), 1, "week(s)");
    task.ExceptWeekends = true;
    task.ShiftType = "Next Day";
    Add(task);
    ASSERT_TRUE(Apply(1).wrote);
    const std::int32_t old_copy = Task(1)->ExceptionLink;
    {
      Table<Schedule> t(db());
      t.rec.ID = old_copy;
      ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
      ASSERT_TRUE(t.Delete().ok());
    }
    // The holder reuses the deleted copy's number, so the task's ExceptionLink now points at it.
    Schedule holder = CustomTask(old_copy, "holder", MakeDate(3, 4, 2024), HM(8, 0));
    holder.ScheduleType = c.type;
    holder.Disabled = holder.Completed = c.disabled;
    Add(holder);

    ASSERT_TRUE(Apply(1, /*keep_previous_copy=*/false).wrote);
    EXPECT_EQ(Task(old_copy).has_value(), c.kept);
    EXPECT_NE(Task(1)->ExceptionLink, old_copy);
  }
}

TEST_F(ExceptionsTest, AnnualHolidaysRollForwardBeforeTheTest) {
  // Given annual holidays stored for past years and a check made in June
  // 1999: they are found on their 1999 dates.
  clock_.Set(MakeDate(6, 10, 1999), HM(9, 0));
  // Both annual dates lie in years before the June 1999 clock; the non-annual holiday stays on its
  // own 1999 date.
  AddHoliday(MakeDate(12, 25, 1998), /*annual=*/true, "Christmas");
  AddHoliday(MakeDate(7, 4, 1995), /*annual=*/true, "Fourth");
  AddHoliday(MakeDate(1, 1, 1999), /*annual=*/false, "Once only");

  for (Date date : {MakeDate(12, 25, 1999), MakeDate(7, 4, 1999)}) {
    SCOPED_TRACE(date);
    Schedule task = CustomTask(1, "yearly", date, HM(9, 0), 1, "year(s)");
    task.ExceptHolidays = true;
    Add(task);
    // Each ApplyExceptions call rolls the holidays forward first, so a task on the 1999 date is
    // skipped.
    EXPECT_TRUE(Apply(1).wrote);
    EXPECT_TRUE(Task(1)->SkipNextTime);
    Table<Schedule> t(db());
    t.rec.ID = 1;
    ASSERT_TRUE(t.Get(Schedule::KeyID).ok());
    ASSERT_TRUE(t.Delete().ok());
  }
  std::vector<Date> stored;
  Table<Holidays> holidays(db());
  // Reading by the date key returns the holidays in date order, all of them now in 1999.
  holidays.SetFirst(Holidays::KeyHolidayDate);
  while (holidays.Next().ok()) stored.push_back(holidays.rec.HolidayDate);
  EXPECT_EQ(stored, (std::vector<Date>{MakeDate(1, 1, 1999), MakeDate(7, 4, 1999),
                                       MakeDate(12, 25, 1999)}));
}

TEST_F(ExceptionsTest, LeapDayHolidayRollsToTheFirstOfMarch) {
  clock_.Set(MakeDate(6, 1, 2001), HM(9, 0));
  AddHoliday(MakeDate(2, 29, 2000), /*annual=*/true);
  Table<Holidays> holidays(db());
  // Called directly, without a task. 2001 has no 29 February, and 1 March 2001 is before the 1
  // June 2001 clock, so the holiday moves to 1 March 2002.
  RollAnnualHolidays(holidays, clock_.Today());
  holidays.SetFirst(Holidays::KeyHolidayDate);
  ASSERT_TRUE(holidays.Next().ok());
  EXPECT_EQ(holidays.rec.HolidayDate, MakeDate(3, 1, 2002));   // 1 March 2001 had passed
}

}  // namespace
}  // namespace vtsk
