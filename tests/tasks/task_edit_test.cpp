/*
 * Tests the task editor against a real store through the TasksTest fixture. BeginInsert reserves a
 * blank row and retries before asking, BeginChange opens an existing task, SaveTask checks the
 * fields and then writes the task and any shifted one-time copy, CancelEdit undoes what the
 * session created, and DeleteTask asks first. The fake `dialogs_` records every box shown and
 * replays queued replies, and InjectScheduleFailures makes chosen Schedule writes fail. Tests that
 * loop over cases call SetUp() again so each case starts on a fresh table.
 */
#include "tasks/task_edit.h"

#include <deque>

#include "tasks/task_reservation.h"
#include "tests/tasks/tasks_fixture.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

// Fixture helpers shared by the editor tests; the dates are fixed so the weekend-shift cases are
// deterministic.
class TaskEditTest : public TasksTest {
 protected:
  // Opens the editor on task `id` for a change.
  EditSession OpenChange(Table<Schedule>& schedule, std::int32_t id) {
    // The ID must be set before Get by KeyID loads the row into `rec`, and BeginChange then opens
    // the session on that loaded buffer.
    schedule.rec.ID = id;
    EXPECT_TRUE(schedule.Get(Schedule::KeyID).ok());
    return BeginChange(schedule);
  }
  SaveOutcome Save(Table<Schedule>& schedule, EditSession& session) {
    // A Holidays table is opened for each save and wrapped in Exceptions, which are the
    // non-working days SaveTask checks against.
    Table<Holidays> holidays(db());
    return SaveTask(schedule, Exceptions(holidays), session, dialogs_);
  }
  // MakeDate takes month, day, year; 2 March 2024 is a Saturday and 4 March the following Monday.
  Date Saturday2March() const { return MakeDate(3, 2, 2024); }
  Date Monday4March() const { return MakeDate(3, 4, 2024); }
};

// A task on Saturdays and Sundays only: with weekends excluded and a shift to
// the next day, its Monday copy is a moment its rule does not run at anyway,
// so the copy is made.
Schedule WeekendTask(std::int32_t id, std::string description, Date date, Time time) {
  Schedule task = WeeklyTask(id, std::move(description), date, time);
  task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = false;
  return task;
}

TEST_F(TaskEditTest, NewTaskOpensWithDefaultsOnABlankReservedRowAndCancelLeavesNoRow) {
  Add(WeeklyTask(5, "existing", MakeDate(3, 1, 2024), HM(8, 0)));
  Table<Schedule> schedule(db());
  EditSession session;
  // Arguments are today, now and 0, followed by the dialogs used for any retry box and the session
  // to fill in.
  ASSERT_TRUE(BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session).ok());

  // The highest existing ID is 5, so the reserved row gets 6.
  EXPECT_EQ(session.id, 6);
  EXPECT_EQ(schedule.rec.ID, 6);
  EXPECT_EQ(schedule.rec.TaskType, "Both");
  EXPECT_EQ(schedule.rec.ScheduleType, "Day of Week");
  EXPECT_EQ(schedule.rec.Date, clock_.Today());
  EXPECT_EQ(schedule.rec.Time, clock_.Now());
  // Until OK the stored row is blank: no list or due scan sees it.
  const std::optional<Schedule> reserved = Task(6);
  ASSERT_TRUE(reserved.has_value());
  EXPECT_EQ(reserved->TaskType, "");
  EXPECT_EQ(reserved->Date, 0);
  EXPECT_EQ(reserved->Time, 0);

  // Cancel on a new task deletes the reserved row, leaving only task 5, and shows no box.
  ASSERT_TRUE(CancelEdit(schedule, session).ok());
  EXPECT_EQ(AllTasks().size(), 1u);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(TaskEditTest, NewTaskIsSavedOverItsReservedRowEvenIfThatRowWasRemoved) {
  // Each pass calls SetUp() again so the second pass does not see the first pass's row.
  for (bool removed_meanwhile : {false, true}) {
    SCOPED_TRACE(removed_meanwhile);
    SetUp();
    Table<Schedule> schedule(db());
    EditSession session;
    ASSERT_TRUE(BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session).ok());
    schedule.rec.Description = "Water plants";
    if (removed_meanwhile) {
      Table<Schedule> other(db());
      // A second Table reaches the reserved row through `session.row`, standing in for another
      // station deleting it while the editor is open.
      ASSERT_TRUE(other.Reget(session.row).ok());
      ASSERT_TRUE(other.Delete().ok());
    }
    // Save is expected to complete in both passes, writing ID 1 with the edited description and
    // the default "Both" type.
    ASSERT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
    const std::vector<Schedule> rows = AllTasks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ID, 1);
    EXPECT_EQ(rows[0].Description, "Water plants");
    EXPECT_EQ(rows[0].TaskType, "Both");
    // After a completed save the buffer equals the stored row, so a later change starts from what
    // is on disk.
    EXPECT_EQ(rows[0], schedule.rec);
    // OK completed: nothing is left for Cancel to remove.
  }
}

TEST_F(TaskEditTest, ReservationRetriesThreeTimesThenAsks) {
  struct Case {
    // Example: with 3 failures and a Retry reply, attempts 1 to 3 fail, one box is shown, and
    // attempt 4 succeeds. With 9 failures, Retry buys attempts 4 to 6, which also fail, and Cancel
    // at the second box leaves no row.
    int failures;                          // inserts refused before one succeeds
    std::deque<DialogButton> replies;      // answers to "Auto Increment Error"
    bool reserved;
    std::size_t boxes;
  };
  const Case cases[] = {
      {0, {}, true, 0},
      {2, {}, true, 0},                          // the third attempt succeeds
      {3, {kButtonCancel}, false, 1},
      {3, {kButtonRetry}, true, 1},              // the fourth attempt succeeds
      {6, {kButtonRetry, kButtonRetry}, true, 2},
      {9, {kButtonRetry, kButtonCancel}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failures);
    SetUp();
    int left = c.failures;
    // `left-- > 0` refuses exactly the first `failures` INSERTs; the type and link arguments are
    // ignored.
    InjectScheduleFailures([&left](const std::string& kind, const std::string&, std::int64_t) {
      return kind == "INSERT" && left-- > 0;
    });
    dialogs_.shown.clear();
    // Replies are consumed in order, one per "Auto Increment Error" box.
    dialogs_.replies = c.replies;
    Table<Schedule> schedule(db());
    EditSession session;
    const Status s = BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session);
    EXPECT_EQ(s.ok(), c.reserved);
    EXPECT_EQ(AllTasks().size(), c.reserved ? 1u : 0u);
    ASSERT_EQ(dialogs_.shown.size(), c.boxes);
    for (const MessageBoxRequest& box : dialogs_.shown) {
      EXPECT_EQ(box.caption, "Auto Increment Error");
      // rfind with position 0 is a starts-with test: the box text opens with this sentence and
      // continues with the error.
      EXPECT_EQ(box.text.rfind("Attempts to automatically number this record have failed.  "
                               "Error: ", 0), 0u);
    }
  }
}

TEST_F(TaskEditTest, CopyGetsItsOwnScriptLinesAndCancelRemovesThem) {
  Schedule original = WeeklyTask(1, "backup", MakeDate(3, 1, 2024), HM(8, 0));
  original.TaskType = "Run Program";
  original.Command = "backup.sh";
  original.Disabled = true;
  original.Completed = true;
  Add(original);
  for (int i = 1; i <= 3; ++i) AddScriptLine(1, i, "keys " + std::to_string(i));

  Table<Schedule> schedule(db());
  // A buffer already holding a task makes BeginInsert start a copy of it, not a blank task.
  schedule.rec = original;   // the browser leaves the task to copy in the buffer
  EditSession session;
  ASSERT_TRUE(BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session).ok());
  EXPECT_TRUE(session.inserting_copy);
  EXPECT_EQ(schedule.rec.ID, 2);
  EXPECT_EQ(schedule.rec.Command, "backup.sh");
  // The copy keeps the command but starts enabled and not completed.
  EXPECT_FALSE(schedule.rec.Disabled || schedule.rec.Completed);
  const std::vector<std::string> lines = {"keys 1", "keys 2", "keys 3"};
  // The three script lines are duplicated under the new ID 2 as soon as the copy is reserved,
  // before any save.
  EXPECT_EQ(ScriptOf(2), lines);

  // Cancel deletes the copy's row and its script lines, while the original and its lines stay
  // untouched.
  ASSERT_TRUE(CancelEdit(schedule, session).ok());
  EXPECT_EQ(AllTasks(), std::vector<Schedule>{original});
  EXPECT_TRUE(ScriptOf(2).empty());
  EXPECT_EQ(ScriptOf(1), lines);
}

TEST_F(TaskEditTest, ANewReminderWithoutAMessageShowsItsDescription) {
  const struct {
    const char* type;
    const char* message;
    const char* stored;
  } cases[] = {
      {"Display Message", "", "Walk the dog"},
      {"Both", "", "Walk the dog"},
      {"Display Message", "Take the leash", "Take the leash"},
      {"Run Program", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.message);
    SetUp();
    Table<Schedule> schedule(db());
    EditSession session;
    ASSERT_TRUE(BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session).ok());
    schedule.rec.TaskType = c.type;
    schedule.rec.Description = "Walk the dog";
    schedule.rec.Message = c.message;
    if (schedule.rec.TaskType == "Run Program") schedule.rec.Command = "/bin/true";
    ASSERT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
    EXPECT_EQ(Task(session.id)->Message, c.stored);
  }
}

TEST_F(TaskEditTest, SavedCopyKeepsItsScriptLines) {
  Add(WeeklyTask(1, "backup", MakeDate(3, 1, 2024), HM(8, 0)));
  AddScriptLine(1, 1, "keys");
  Table<Schedule> schedule(db());
  schedule.rec = *Task(1);
  EditSession session;
  ASSERT_TRUE(BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session).ok());
  schedule.rec.Description = "backup copy";
  // Saving the copy keeps the lines that were made at reservation; they are not removed or made
  // again.
  EXPECT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
  EXPECT_EQ(Task(2)->Description, "backup copy");
  EXPECT_EQ(ScriptOf(2), std::vector<std::string>{"keys"});
}

TEST_F(TaskEditTest, SavingACopyKeepsTheOriginalsShiftedCopy) {
  // The original's Saturday is passed over and replaced by a Monday copy.
  Add(WeekendTask(1, "weekly", Saturday2March(), HM(9, 0)));
  Table<Schedule> schedule(db());
  // First save: the Saturday falls on an excluded weekend, so task 1 gets a Monday copy with ID 2
  // and links to it.
  EditSession session = OpenChange(schedule, 1);
  schedule.rec.ExceptWeekends = true;
  schedule.rec.ShiftType = "Next Day";
  ASSERT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
  ASSERT_EQ(Task(1)->ExceptionLink, 2);

  // Copied and saved on the same Saturday: the copy gets a shifted copy of
  // its own, and the original's stays.
  schedule.rec = *Task(1);
  ASSERT_TRUE(BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session).ok());
  // BeginInsert clears ExceptionLink so the copy does not share the original's shifted copy.
  EXPECT_EQ(schedule.rec.ExceptionLink, 0);
  ASSERT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
  ASSERT_TRUE(Task(2).has_value());
  EXPECT_EQ(Task(2)->Date, Monday4March());
  EXPECT_EQ(Task(1)->ExceptionLink, 2);
  // The copy became ID 3, and its own Monday copy gets a fourth ID, neither 0 nor the original's
  // 2.
  const std::int32_t copys_copy = Task(3)->ExceptionLink;
  EXPECT_NE(copys_copy, 0);
  EXPECT_NE(copys_copy, 2);
  EXPECT_EQ(Task(copys_copy)->Date, Monday4March());
}

TEST_F(TaskEditTest, AbandonedReservationsAreRemovedAtStartUp) {
  // A row with only an ID set, which stays blank like a reservation never saved.
  Schedule reserved;   // what an editor killed while open leaves behind
  reserved.ID = 3;
  Add(reserved);
  AddScriptLine(3, 1, "orphan");
  // Undated but disabled and described, so it is a real task and must survive.
  Schedule undated = WeeklyTask(4, "kept: a disabled task without a date", 0, 0);
  undated.Disabled = true;
  Add(undated);
  Add(WeeklyTask(5, "kept", MakeDate(3, 1, 2024), HM(8, 0)));

  std::int64_t removed = -1;
  ASSERT_TRUE(RemoveAbandonedReservations(db(), &removed).ok());
  // Only row 3 counts as abandoned; its script line goes with it.
  EXPECT_EQ(removed, 1);
  ASSERT_EQ(AllTasks().size(), 2u);
  EXPECT_FALSE(Task(3).has_value());
  EXPECT_TRUE(ScriptOf(3).empty());
}

TEST_F(TaskEditTest, ReservationsAreLeftAloneWhileAnotherProgramUsesTheFile) {
  // The second program to open the file cannot tell an abandoned row from
  // one the first program's editor holds open.
  test_support::TempFolder folder;
  // Two Store objects on the same folder act as two programs sharing one file.
  auto first = Store::Create(folder.path());
  ASSERT_TRUE(OpenTable(*first, TableId::kSchedule, {}, dialogs_, terminator_).ok());
  Table<Schedule> reserving(first->Main());
  ASSERT_TRUE(ReserveTaskId(reserving, dialogs_).ok());
  // The first opener is alone; the second is not, and that flag is what keeps the cleanup from
  // running.
  EXPECT_TRUE(first->Main().AloneAtOpen());

  auto second = Store::Create(folder.path());
  ASSERT_TRUE(OpenTable(*second, TableId::kSchedule, {}, dialogs_, terminator_).ok());
  EXPECT_FALSE(second->Main().AloneAtOpen());
  std::int64_t removed = -1;
  ASSERT_TRUE(RemoveAbandonedReservations(second->Main(), &removed).ok());
  EXPECT_EQ(removed, 0);
  Table<Schedule> check(second->Main());
  // The row reserved by the first program is still there after the second program's cleanup call.
  EXPECT_EQ(check.Count(), 1);
}

TEST_F(TaskEditTest, UnchangedTaskIsNotWrittenAndMakesNoNewCopy) {
  // A Saturday occurrence of a task that shifts weekend days to Monday: every
  // save with its date would otherwise make a fresh copy.
  Schedule task = WeekendTask(1, "weekly", Saturday2March(), HM(9, 0));
  task.ExceptWeekends = true;
  task.ShiftType = "Next Day";
  Add(task);
  // row_version is read to show that an unchanged save skips the write entirely.
  const std::int64_t version = Count("SELECT row_version FROM Schedule WHERE ID=1");

  Table<Schedule> schedule(db());
  EditSession session = OpenChange(schedule, 1);
  // The task already shifts weekends, so a write here would add a Monday copy; AllTasks staying as
  // one row proves none was made.
  EXPECT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
  EXPECT_EQ(AllTasks(), std::vector<Schedule>{task});
  EXPECT_EQ(Count("SELECT row_version FROM Schedule WHERE ID=1"), version);
}

TEST_F(TaskEditTest, SaveWritesTheTaskAndItsShiftedCopyAndReplacesTheCopyOnTheNextSave) {
  Add(WeekendTask(1, "weekly", Saturday2March(), HM(9, 0)));
  Table<Schedule> schedule(db());
  EditSession session = OpenChange(schedule, 1);
  schedule.rec.ExceptWeekends = true;
  schedule.rec.ShiftType = "Next Day";
  // The first save sets SkipNextTime, stores link 2 and writes a "Once" copy dated Monday 4 March.
  ASSERT_EQ(Save(schedule, session), SaveOutcome::kCompleted);

  std::optional<Schedule> stored = Task(1);
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->SkipNextTime);
  EXPECT_EQ(stored->ExceptionLink, 2);
  EXPECT_EQ(schedule.rec, *stored);
  std::optional<Schedule> copy = Task(2);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->ScheduleType, "Once");
  EXPECT_EQ(copy->Date, Monday4March());

  // Moved to the following Sunday: the Monday copy gives way to the next one.
  session = OpenChange(schedule, 1);
  // Saturday plus 8 is Sunday 10 March; its shifted copy falls on Monday 11 March, which is 4
  // March plus 7.
  schedule.rec.Date = Saturday2March() + 8;
  schedule.rec.SkipNextTime = false;
  ASSERT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
  // The old copy 2 is deleted and the new copy takes ID 3, with the link following it.
  EXPECT_FALSE(Task(2).has_value());
  ASSERT_TRUE(Task(3).has_value());
  EXPECT_EQ(Task(3)->Date, Monday4March() + 7);
  EXPECT_EQ(Task(1)->ExceptionLink, 3);
}

TEST_F(TaskEditTest, FailedSaveLeavesNoShiftedCopyBehind) {
  // The weekend of a task shifted to Monday; one of the writes of the save
  // fails. Whatever fails, Cancel afterwards leaves the table as it was: no
  // one-time copy that would still run on Monday.
  struct Case {
    const char* what;
    // Each rule picks one write of the save by its kind, by the row's schedule type ("Once" marks
    // the copy) or by a non-zero link value.
    TasksTest::FailRule fail;
  };
  const Case cases[] = {
      {"the task's rewrite",
       [](const std::string& kind, const std::string& type, std::int64_t) {
         return kind == "UPDATE" && type != "Once";
       }},
      {"the copy's insert",
       [](const std::string& kind, const std::string& type, std::int64_t) {
         return kind == "INSERT" && type == "Once";
       }},
      {"the link to the copy",
       [](const std::string& kind, const std::string&, std::int64_t link) {
         return kind == "UPDATE" && link != 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every failure is tried both on a change of task 2 and on a new task filled with task 2's
    // values under its reserved ID.
    for (EditRequest request : {EditRequest::kChange, EditRequest::kInsert}) {
      SCOPED_TRACE(request == EditRequest::kChange ? "change" : "insert");
      SetUp();
      dialogs_.shown.clear();
      Add(WeeklyTask(1, "other", MakeDate(3, 1, 2024), HM(8, 0)));
      Schedule before = WeekendTask(2, "weekly", Saturday2March(), HM(9, 0));
      if (request == EditRequest::kChange) Add(before);
      // For the insert pass this snapshot holds only task 1; the reserved row is expected to be
      // gone after Cancel.
      const std::vector<Schedule> table_before = AllTasks();

      Table<Schedule> schedule(db());
      EditSession session;
      if (request == EditRequest::kChange) {
        session = OpenChange(schedule, 2);
      } else {
        ASSERT_TRUE(
            BeginInsert(schedule, clock_.Today(), clock_.Now(), 0, dialogs_, &session).ok());
        const std::int32_t id = schedule.rec.ID;
        schedule.rec = before;
        schedule.rec.ID = id;
      }
      schedule.rec.ExceptWeekends = true;
      schedule.rec.ShiftType = "Next Day";
      const Schedule edited = schedule.rec;
      InjectScheduleFailures(c.fail);

      // A failed write keeps the editor open with the user's values and one error box whose
      // caption depends on the request.
      EXPECT_EQ(Save(schedule, session), SaveOutcome::kStayOpen);
      EXPECT_EQ(schedule.rec, edited);   // the user's values are still there
      ASSERT_EQ(dialogs_.shown.size(), 1u);
      EXPECT_EQ(dialogs_.shown[0].caption, request == EditRequest::kChange
                                               ? "Record Update Error"
                                               : "Record Insert Error");
      ASSERT_TRUE(CancelEdit(schedule, session).ok());
      // Cancel must restore the exact earlier table, with no leftover "Once" copy and no
      // half-written link.
      EXPECT_EQ(AllTasks(), table_before);
    }
  }
}

TEST_F(TaskEditTest, SaveSucceedsOnRetryAfterAFailure) {
  Add(WeekendTask(1, "weekly", Saturday2March(), HM(9, 0)));
  int left = 1;
  InjectScheduleFailures([&left](const std::string& kind, const std::string&, std::int64_t) {
    // Only the first UPDATE fails, so the write attempted after the Yes reply goes through.
    return kind == "UPDATE" && left-- > 0;
  });
  Table<Schedule> schedule(db());
  EditSession session = OpenChange(schedule, 1);
  schedule.rec.Description = "renamed";
  dialogs_.replies = {kButtonYes};
  EXPECT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
  EXPECT_EQ(Task(1)->Description, "renamed");
}

TEST_F(TaskEditTest, FieldChecksComeBeforeAnyWrite) {
  struct Case {
    bool disabled;
    Date date;
    Date warn_date;
    SaveOutcome want;
    std::vector<std::string> captions;
  };
  const Date friday = MakeDate(3, 1, 2024);
  const Case cases[] = {
      {false, 0, 0, SaveOutcome::kStayOpen, {"Invalid Date"}},     // enabled without date
      {true, 0, 0, SaveOutcome::kCompleted, {}},                   // disabled: allowed
      {false, 200000, 0, SaveOutcome::kStayOpen, {"Warning", "Invalid Date"}},   // past 2099
      {false, friday, friday + 1, SaveOutcome::kCompleted, {"Warning", ""}},  // late warning cleared
      {false, friday, 0, SaveOutcome::kCompleted, {"Warning"}},    // Friday on a Monday task
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.disabled << " " << c.date);
    SetUp();
    dialogs_.shown.clear();
    Schedule task = WeeklyTask(1, "mondays", MakeDate(3, 4, 2024), HM(9, 0));
    task.Sunday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = task.Saturday =
        false;
    Add(task);
    Table<Schedule> schedule(db());
    EditSession session = OpenChange(schedule, 1);
    schedule.rec.Disabled = c.disabled;
    schedule.rec.Date = c.date;
    schedule.rec.AdvanceWarnDate = c.warn_date;
    schedule.rec.AdvanceWarnTime = HM(9, 0);
    EXPECT_EQ(Save(schedule, session), c.want);
    EXPECT_EQ(Captions(), c.captions);
    const Schedule stored = *Task(1);
    // When the editor stays open the stored row must equal the original task exactly.
    if (c.want == SaveOutcome::kStayOpen) {
      EXPECT_EQ(stored, task);
    } else {
      EXPECT_EQ(stored.Date, c.date);
      // A warning date later than the task date is saved as 0; any other value is stored as
      // entered.
      EXPECT_EQ(stored.AdvanceWarnDate, c.warn_date == friday + 1 ? 0 : c.warn_date);
    }
  }
}

TEST_F(TaskEditTest, ChangeByAnotherStationShowsOneBoxAndTheirValues) {
  Add(WeeklyTask(1, "weekly", MakeDate(3, 1, 2024), HM(9, 0)));
  Table<Schedule> schedule(db());
  EditSession session = OpenChange(schedule, 1);

  // A second Table writes the same row, standing in for another station's change between open and
  // save.
  Table<Schedule> other(db());   // another station edits the same task
  other.rec.ID = 1;
  ASSERT_TRUE(other.Get(Schedule::KeyID).ok());
  other.rec.Description = "theirs";
  ASSERT_TRUE(other.Put().ok());

  schedule.rec.Message = "mine";
  // Save detects the newer row, shows one box, reloads their values into the buffer and writes
  // nothing.
  EXPECT_EQ(Save(schedule, session), SaveOutcome::kStayOpen);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Record Was Not Updated"});
  EXPECT_EQ(schedule.rec.Description, "theirs");
  EXPECT_EQ(Task(1)->Message, "");
  // Saving again now writes over their version knowingly.
  schedule.rec.Message = "mine";
  EXPECT_EQ(Save(schedule, session), SaveOutcome::kCompleted);
  EXPECT_EQ(Task(1)->Message, "mine");
  EXPECT_EQ(Task(1)->Description, "theirs");
}

TEST_F(TaskEditTest, DeleteAsksFirst) {
  for (DialogButton answer : {kButtonOk, kButtonCancel}) {
    SetUp();
    Add(WeeklyTask(1, "weekly", MakeDate(3, 1, 2024), HM(9, 0)));
    Table<Schedule> schedule(db());
    schedule.rec.ID = 1;
    ASSERT_TRUE(schedule.Get(Schedule::KeyID).ok());
    dialogs_.replies = {answer};
    // DeleteTask returns true and removes the row only when the reply is OK; Cancel leaves the
    // task in place.
    EXPECT_EQ(DeleteTask(schedule, dialogs_), answer == kButtonOk);
    EXPECT_EQ(Task(1).has_value(), answer != kButtonOk);
  }
}

}  // namespace
}  // namespace vtsk
