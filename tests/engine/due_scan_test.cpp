#include "engine/due_scan.h"

#include <sqlite3.h>

#include <functional>
#include <optional>

#include "engine/fixed_pictures.h"
#include "store/link.h"
#include "store/scripting.h"
#include "tests/engine/engine_fixture.h"

namespace vtsk {
namespace {

class DueScanTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Counts refresh notices, so a test can check that one is sent for each handled task.
    refresh_.Subscribe([this] { ++refreshes_; });
  }
  // One due scan, which must report success.
  void Tick() { ASSERT_TRUE(scheduler_->RunDueScan().ok()); }
  std::vector<std::int32_t> Queued() const { return scripts_.queued; }
  int refreshes_ = 0;
};

TEST_F(DueScanTest, ThreeTasksDueAtOneMomentRunOnThreeTicks) {
  const Date today = clock_.Today();
  // Three tasks share the 09:00 moment; each scan handles only one of them, in id order.
  for (std::int32_t id : {1, 2, 3}) Add(CustomTask(id, "task", today, HM(9, 0)));
  Tick();
  EXPECT_EQ(OpenedFiles(), std::vector<std::string>{"prog1"});
  Tick();
  Tick();
  // The fourth scan finds nothing due, so no fourth program is opened and no fourth refresh is
  // sent.
  Tick();   // nothing left due
  EXPECT_EQ(OpenedFiles(), (std::vector<std::string>{"prog1", "prog2", "prog3"}));
  EXPECT_EQ(Queued(), (std::vector<std::int32_t>{1, 2, 3}));
  for (std::int32_t id : {1, 2, 3}) {
    EXPECT_EQ(Task(id)->Date, today + 1);
    EXPECT_EQ(Task(id)->Time, HM(9, 0));
    EXPECT_EQ(Task(id)->LastRunDate, today);
  }
  EXPECT_EQ(HistoryCopies().size(), 3u);
  EXPECT_EQ(refreshes_, 3);
}

TEST_F(DueScanTest, DailyTaskStartedLate) {
  struct Case { int minutes_late; bool skip_if_missed; bool runs; };
  // With SkipIfMissed set, a run up to 10 minutes late still happens and 11 minutes late is
  // skipped; without the flag, 11 minutes late still runs.
  const Case cases[] = {{5, true, true}, {10, true, true}, {11, true, false}, {11, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minutes_late);
    // SetUp gives a fresh store, but the fakes keep their records, so those are cleared by hand.
    SetUp();   // a fresh store for each case
    shell_.opened.clear();
    dialogs_.shown.clear();
    log_.events.clear();
    const Date today = clock_.Today();
    Schedule task = CustomTask(1, "Backup", today, HM(9, 0));
    task.SkipIfMissed = c.skip_if_missed;
    Add(task);
    clock_.Set(today, HM(9, c.minutes_late));
    Tick();
    EXPECT_EQ(shell_.opened.size(), c.runs ? 1u : 0u);
    EXPECT_TRUE(dialogs_.shown.empty());
    const Schedule after = *Task(1);
    EXPECT_EQ(after.Date, today + 1);
    EXPECT_EQ(after.Time, HM(9, 0));
    EXPECT_EQ(after.LastRunDate, today);
    // A skipped run still records the late clock time as its last run and leaves a copy marked
    // "(Skipped)".
    EXPECT_EQ(after.LastRunTime, HM(9, c.minutes_late));
    ASSERT_EQ(HistoryCopies().size(), 1u);
    EXPECT_EQ(HistoryCopies()[0].Description, c.runs ? "Backup" : "(Skipped) Backup");
    EXPECT_EQ(HistoryCopies()[0].Date, today);
    EXPECT_TRUE(log_.events.empty() == !c.runs);   // "Run Program" only when run
  }
}

TEST_F(DueScanTest, MissedTaskIsOfferedAndNoSkipsIt) {
  const Date today = clock_.Today();
  Schedule task = CustomTask(1, "Backup", today - 1, HM(9, 0));
  task.Warn = true;
  Add(task);
  // The reply list feeds the answers the fake dialog gives, in order.
  dialogs_.replies = {kButtonNo};
  Tick();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  const MessageBoxRequest& box = dialogs_.shown[0];
  EXPECT_EQ(box.text, "Backup was not run.  Run it now?");
  EXPECT_EQ(box.caption, "Missed Task");
  EXPECT_EQ(box.icon, DialogIcon::kExclamation);
  EXPECT_EQ(box.buttons, kButtonYes | kButtonNo);
  // No is the default button for a missed task.
  EXPECT_EQ(box.default_button, kButtonNo);
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(log_.events, (decltype(log_.events){{"Missed task skipped", "Backup"}}));
  EXPECT_EQ(HistoryCopies().at(0).Description, "(Skipped) Backup");
  EXPECT_EQ(Task(1)->Date, today + 1);
}

TEST_F(DueScanTest, MissedTaskAnsweredYesRuns) {
  Schedule task = CustomTask(1, "Backup", clock_.Today() - 1, HM(9, 0));
  task.Warn = true;
  Add(task);
  dialogs_.replies = {kButtonYes};
  Tick();
  EXPECT_EQ(OpenedFiles(), std::vector<std::string>{"prog1"});
}

TEST_F(DueScanTest, MissedReminderIsShownWithoutAsking) {
  Schedule task = CustomTask(1, "Dentist", clock_.Today() - 1, HM(9, 0));
  task.TaskType = "Display Message";
  task.Message = "Call to rebook";
  task.Warn = true;
  Add(task);
  Tick();
  // A missed reminder is opened without a question, even though Warn is set.
  EXPECT_TRUE(dialogs_.shown.empty());
  ASSERT_EQ(reminders_.opened.size(), 1u);
  EXPECT_EQ(reminders_.opened[0].text, "Call to rebook");
}

TEST_F(DueScanTest, LateRuleWinsOverMissedRule) {
  const Date today = clock_.Today();
  // Due yesterday at 08:00 with both flags set: the late rule skips the task silently, without
  // asking, and it moves on to tomorrow.
  Schedule task = CustomTask(1, "Backup", today - 1, HM(8, 0));
  task.Warn = task.SkipIfMissed = true;
  Add(task);
  Tick();
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(log_.events.empty());
  EXPECT_EQ(Task(1)->Date, today + 1);
  EXPECT_EQ(Task(1)->Time, HM(8, 0));
}

TEST_F(DueScanTest, ConfirmationNoSkipsTheRun) {
  Schedule task = CustomTask(1, "Backup", clock_.Today(), HM(9, 0));
  task.UserSkip = true;
  Add(task);
  dialogs_.replies = {kButtonNo};
  Tick();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Backup is due to run.  Run it now?");
  EXPECT_EQ(dialogs_.shown[0].caption, "Confirm Task");
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(log_.events, (decltype(log_.events){{"Task skipped", "Backup"}}));
}

TEST_F(DueScanTest, AQuestionClosedUnansweredLeavesTheTaskDue) {
  // The program stopping while its question is up answers neither Yes nor
  // No: nothing is run, logged or stored, and a one-time task is not lost.
  struct Case {
    const char* rule;
    bool missed;   // asked as a missed task, else as a confirmation
  };
  // Both a one-time rule and a repeating rule, each asked once as a missed task and once as a
  // confirmation.
  for (const Case& c : {Case{"Once", false}, Case{"Once", true}, Case{"Custom", false},
                        Case{"Custom", true}}) {
    SCOPED_TRACE(std::string(c.rule) + (c.missed ? " missed" : " confirm"));
    EngineTest::SetUp();   // a fresh store
    dialogs_.shown.clear();
    shell_.opened.clear();
    log_.events.clear();
    const Date date = c.missed ? clock_.Today() - 1 : clock_.Today();
    Schedule task = CustomTask(1, "Backup", date, HM(9, 0));
    task.ScheduleType = c.rule;
    task.Warn = c.missed;
    task.UserSkip = !c.missed;
    Add(task);
    // kButtonNone stands for the box closing without an answer.
    dialogs_.replies = {kButtonNone};
    Tick();
    EXPECT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_TRUE(shell_.opened.empty());
    EXPECT_TRUE(log_.events.empty());
    EXPECT_TRUE(HistoryCopies().empty());
    ASSERT_TRUE(Task(1).has_value());
    EXPECT_EQ(Task(1)->Date, date);
    EXPECT_EQ(Task(1)->Time, HM(9, 0));
    EXPECT_FALSE(Task(1)->Disabled);
  }
}

TEST_F(DueScanTest, SkipNextPassesTheOccurrenceOver) {
  const Date today = clock_.Today();
  Schedule task = CustomTask(1, "Backup", today, HM(9, 0));
  // SkipNextTime overrides the alarm, the missed-task question and the confirmation. The task
  // moves on, LastRunDate stays as it was, the flag clears, and the copy carries no "(Skipped)"
  // prefix.
  task.SkipNextTime = task.Alarm = task.Warn = task.UserSkip = true;
  task.AlarmFile = "BEEP";
  task.LastRunDate = today - 7;
  task.LastRunTime = HM(9, 0);
  Add(task);
  Tick();
  EXPECT_EQ(sound_.beeps, 0);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(log_.events.empty());
  const Schedule after = *Task(1);
  EXPECT_FALSE(after.SkipNextTime);
  EXPECT_EQ(after.Date, today + 1);
  EXPECT_EQ(after.LastRunDate, today - 7);
  ASSERT_EQ(HistoryCopies().size(), 1u);
  EXPECT_EQ(HistoryCopies()[0].Description, "Backup");
}

TEST_F(DueScanTest, FinishedOnceTaskGoesWithItsScriptItemsAndLinks) {
  // Given the highest-numbered task, a "Once" task with script items and a
  // contact link: handling it removes all three, and its history copy, which
  // takes the freed number, finds nothing attached.
  Schedule task = CustomTask(9, "Once", clock_.Today(), HM(9, 0));
  task.ScheduleType = "Once";
  task.Command = "N/A";
  Add(task);
  Table<Scripting> items(db());
  for (std::int32_t seq : {1, 2}) {
    items.Clear();
    items.rec.ID = 9;
    items.rec.Sequence = seq;
    items.rec.Action = "Wait";
    ASSERT_TRUE(items.Add().ok());
  }
  Table<Link> links(db());
  links.rec.ID = 9;
  links.rec.ClientID = 4;
  ASSERT_TRUE(links.Add().ok());

  // The script is read when it is queued, after the occurrence was claimed.
  std::int64_t items_when_queued = -1;
  // Counts the script rows when the task is queued. Two rows means the script is read before the
  // finished task and its items are deleted.
  scripts_.on_queue = [&](std::int32_t) { items_when_queued = items.Count(); };
  Tick();
  EXPECT_EQ(Queued(), std::vector<std::int32_t>{9});
  EXPECT_EQ(items_when_queued, 2);
  const std::vector<Schedule> rows = AllTasks();
  ASSERT_EQ(rows.size(), 1u);
  // The only row left is the history copy, which is stored disabled and completed.
  EXPECT_TRUE(rows[0].Disabled && rows[0].Completed);
  EXPECT_EQ(items.Count(), 0);
  EXPECT_EQ(links.Count(), 0);
}

TEST_F(DueScanTest, OnlyTheRuleFinishesATask) {
  // Given a daily task enabled again from a history copy, so still marked
  // completed: handling it moves it to tomorrow instead of deleting it.
  const Date today = clock_.Today();
  Schedule task = CustomTask(1, "Backup", today, HM(9, 0));
  // Completed alone does not finish the task: the daily rule still moves it to tomorrow and clears
  // the flag.
  task.Completed = true;
  Add(task);
  Tick();
  const std::optional<Schedule> after = Task(1);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Date, today + 1);
  EXPECT_FALSE(after->Completed);
  EXPECT_FALSE(after->Disabled);
  EXPECT_EQ(HistoryCopies().size(), 1u);
}

TEST_F(DueScanTest, AdvanceWarningIsReanchoredAWeekLater) {
  // Weekly at 10:00 with its warning the day before at 08:00.
  const Date today = clock_.Today();
  // The trailing arguments give a period of one in "week(s)", so the next occurrence is seven days
  // on.
  Schedule task = CustomTask(1, "Meeting", today, HM(10, 0), 1, "week(s)");
  task.AdvanceWarnDate = today - 1;
  task.AdvanceWarnTime = HM(8, 0);
  task.AdvanceWarned = true;
  Add(task);
  clock_.Set(today, HM(10, 0));
  Tick();
  const Schedule after = *Task(1);
  EXPECT_EQ(after.Date, today + 7);
  // The warning keeps its one-day lead: the task moves to today + 7, so the warning moves to today
  // + 6 at the same time of day, with AdvanceWarned cleared.
  EXPECT_EQ(after.AdvanceWarnDate, today + 6);
  EXPECT_EQ(after.AdvanceWarnTime, HM(8, 0));
  EXPECT_FALSE(after.AdvanceWarned);
  // The copy keeps the warning moment of its own occurrence.
  EXPECT_EQ(HistoryCopies().at(0).AdvanceWarnDate, today - 1);
}

TEST_F(DueScanTest, MinuteTaskHandledInItsOwnHundredthRunsOnce) {
  for (const char* unit : {"minute(s)", "hour(s)"}) {
    SCOPED_TRACE(unit);
    SetUp();
    shell_.opened.clear();
    const Date today = clock_.Today();
    Add(CustomTask(1, "Poll", today, HM(9, 0), 5, unit));
    clock_.Set(today, HM(9, 0));
    Tick();
    // A second scan at the same clock value and one a unit later find nothing new due, because the
    // next occurrence is already five units of the period ahead.
    Tick();   // the same hundredth
    clock_.Advance(1);
    Tick();
    EXPECT_EQ(shell_.opened.size(), 1u);
    const Time step = std::string(unit) == "minute(s)" ? 5 * kOneMinute : 5 * kOneHour;
    EXPECT_EQ(Task(1)->Time, HM(9, 0) + step);
  }
}

TEST_F(DueScanTest, BothWithNotApplicableShowsTheReminderAndQueuesTheScript) {
  Schedule task = CustomTask(1, "Both", clock_.Today(), HM(9, 0));
  task.TaskType = "Both";
  // "N/A" opens no program, yet the log still records "Run Program" with "N/A" and the script is
  // queued.
  task.Command = "N/A";
  task.Message = "hello";
  Add(task);
  Tick();
  EXPECT_EQ(reminders_.opened.size(), 1u);
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(log_.events, (decltype(log_.events){{"Run Program", "N/A"}}));
  EXPECT_EQ(Queued(), std::vector<std::int32_t>{1});
}

TEST_F(DueScanTest, CaptionStatusAndTrayShowTheNextTask) {
  Tick();
  // With no tasks the caption is the bare program name, and status pane 2 is cleared.
  EXPECT_EQ(frame_.caption, "Vantaskel");
  EXPECT_EQ(frame_.statuses.back(), (std::pair<int, std::string>{2, ""}));

  Add(CustomTask(1, "Backup", clock_.Today() + 1, HM(17, 5)));
  // The tray tip is checked with the frame minimised, and it matches the caption.
  frame_.minimised = true;
  Tick();
  const FixedPictures pictures;
  const std::string want = "Vantaskel - Backup " + pictures.D3(clock_.Today() + 1) + " 5:05PM";
  EXPECT_EQ(frame_.caption, want);
  EXPECT_EQ(frame_.tray_tip, want);
  EXPECT_EQ(frame_.statuses.back(), (std::pair<int, std::string>{2, "Next: Backup"}));

  // While scripts are queued, the scan writes nothing to the status line.
  scripts_.has_entries = true;   // the status line belongs to the script runner
  frame_.statuses.clear();
  Tick();
  EXPECT_TRUE(frame_.statuses.empty());
}

TEST_F(DueScanTest, IdleTickRunsOneMonitorStepWhenSwitchedOn) {
  Add(CustomTask(1, "later", clock_.Today() + 1, HM(9, 0)));
  Tick();
  EXPECT_EQ(monitor_.steps, 0);
  // The monitor step runs only with MonitorWindows switched on, one step per idle scan.
  options_.MonitorWindows = true;
  Tick();
  EXPECT_EQ(monitor_.steps, 1);
}

TEST_F(DueScanTest, SimulatedWeekOfADailyTask) {
  // A daily 09:00 reminder, history kept three days, the frame ticking every
  // minute for a week: seven runs, one history check a day, and only the
  // copies younger than three days left.
  options_.HistoryExpires = 3;
  Schedule task = CustomTask(1, "Daily", clock_.Today(), HM(9, 0));
  task.TaskType = "Display Message";
  Add(task);
  const Date start = clock_.Today();
  clock_.Set(start, HM(0, 0));
  // Full scheduler ticks once a minute from midnight for seven days, so the daily history check
  // runs once each day.
  while (clock_.Today() < start + 7) {
    ASSERT_TRUE(scheduler_->Tick().ok());
    clock_.Advance(kOneMinute);
  }
  EXPECT_EQ(reminders_.opened.size(), 7u);
  // One "History" entry per day shows the history check is not repeated on every tick.
  EXPECT_EQ(log_.CountOf("History"), 7);
  std::vector<Date> copies;
  for (const Schedule& s : HistoryCopies()) copies.push_back(s.Date);
  EXPECT_EQ(copies, (std::vector<Date>{start + 4, start + 5, start + 6}));
  EXPECT_EQ(Task(1)->Date, start + 7);
}

TEST_F(DueScanTest, ADailyTaskShiftedPastAHolidayRunsOnceOnTheNextDay) {
  // Given a daily 09:00 backup excluding holidays with "Next Day", and a
  // holiday on the 15th: from the 14th to the 16th it runs on the 14th and
  // once on the 16th.
  const Date holiday = MakeDate(3, 15, 2024);
  AddHoliday(holiday);
  Schedule task = CustomTask(1, "Backup", holiday - 1, HM(9, 0));
  task.ExceptHolidays = true;
  // "Next Day" moves the 15th's occurrence off the holiday, and it must not run a second time
  // alongside the 16th's own.
  task.ShiftType = "Next Day";
  // Without history copies the store keeps the single task row, which the final count relies on.
  task.NoHistory = true;
  Add(task);
  clock_.Set(holiday - 1, HM(8, 0));
  // Scans every five minutes from 08:00 on the 14th until the 17th begins.
  while (clock_.Today() < holiday + 2) {
    Tick();
    clock_.Advance(5 * kOneMinute);
  }
  EXPECT_EQ(OpenedFiles(), (std::vector<std::string>{"prog1", "prog1"}));
  EXPECT_EQ(Task(1)->Date, holiday + 2);
  EXPECT_EQ(AllTasks().size(), 1u);
}

// Claim before run: the handled occurrence is stored before the task runs,
// and a task whose claim cannot be stored does not run.
class ClaimTest : public DueScanTest {
 protected:
  void Fail(const char* sql) {
    // Runs raw SQL on the store's SQLite handle. The SQL must succeed, whether it breaks writes or
    // restores them.
    ASSERT_EQ(sqlite3_exec(db().handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
};

TEST_F(ClaimTest, TheProgramStartsOnlyOnceTheOccurrenceIsStored) {
  // A shell that looks at the store as the program is started.
  struct Seen {
    bool in_transaction;
    std::optional<Schedule> task;
    std::size_t copies;
  };
  class WatchingShell final : public Shell {
   public:
    explicit WatchingShell(std::function<Seen()> look) : look_(std::move(look)) {}
    int Open(const std::string&, const std::string&, const std::string&) override {
      // Snapshots the store at the moment the program is started.
      seen.push_back(look_());
      return 42;
    }
    std::vector<Seen> seen;

   private:
    std::function<Seen()> look_;
  } shell([this] { return Seen{db().InTransaction(), Task(1), HistoryCopies().size()}; });
  // The same fakes, apart from the watching shell, with a scheduler of its own.
  EngineSeams watched{clock_, dialogs_, shell, sound_, frame_, log_, reminders_, scripts_,
                      monitor_, refresh_};
  Scheduler scheduler(db(), watched, options_);
  const Date today = clock_.Today();
  Add(CustomTask(1, "Backup", today, HM(9, 0)));
  ASSERT_TRUE(scheduler.RunDueScan().ok());
  ASSERT_EQ(shell.seen.size(), 1u);
  // When the program starts, no transaction is open, the task has already moved to tomorrow with
  // today as its last run, and its copy is stored.
  EXPECT_FALSE(shell.seen[0].in_transaction);
  ASSERT_TRUE(shell.seen[0].task);
  EXPECT_EQ(shell.seen[0].task->Date, today + 1);
  EXPECT_EQ(shell.seen[0].task->LastRunDate, today);
  EXPECT_EQ(shell.seen[0].copies, 1u);
}

TEST_F(ClaimTest, AFailedWriteRunsNothingAndKeepsNoCopy) {
  struct Case { const char* name; const char* fail; const char* heal; };
  // Four ways the claim can fail: the update aborts, the copy's insert aborts, the insert rolls
  // the whole transaction back, or the store refuses writes.
  const Case cases[] = {
      {"the task cannot be rewritten",
       "CREATE TRIGGER f BEFORE UPDATE ON Schedule BEGIN SELECT RAISE(ABORT, 'disk I/O'); END",
       "DROP TRIGGER f"},
      {"the history copy cannot be added",
       "CREATE TRIGGER f BEFORE INSERT ON Schedule BEGIN SELECT RAISE(ABORT, 'full'); END",
       "DROP TRIGGER f"},
      {"the store rolls the whole transaction back",
       "CREATE TRIGGER f BEFORE INSERT ON Schedule BEGIN SELECT RAISE(ROLLBACK, 'full'); END",
       "DROP TRIGGER f"},
      {"the store is read-only", "PRAGMA query_only = 1", "PRAGMA query_only = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    shell_.opened.clear();
    scripts_.queued.clear();
    reminders_.opened.clear();
    const Date today = clock_.Today();
    Schedule task = CustomTask(1, "Backup", today, HM(9, 0));
    task.TaskType = "Both";
    Add(task);
    Fail(c.fail);
    // Twenty failing scans a quarter-minute apart must each report failure without running
    // anything or leaving a transaction open.
    for (int tick = 0; tick < 20; ++tick) {
      EXPECT_FALSE(scheduler_->RunDueScan().ok());
      clock_.Advance(kOneMinute / 4);
    }
    EXPECT_TRUE(shell_.opened.empty());
    EXPECT_TRUE(reminders_.opened.empty());
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(db().InTransaction());
    Fail(c.heal);
    EXPECT_TRUE(HistoryCopies().empty());
    EXPECT_EQ(Task(1)->Date, today);

    // After healing, the task runs once and is claimed normally; the second scan finds nothing
    // more due.
    Tick();
    Tick();
    EXPECT_EQ(OpenedFiles(), std::vector<std::string>{"prog1"});
    EXPECT_EQ(reminders_.opened.size(), 1u);
    EXPECT_EQ(HistoryCopies().size(), 1u);
    EXPECT_EQ(Task(1)->Date, today + 1);
  }
}

TEST_F(ClaimTest, ATaskChangedWhileAskedIsAskedAgainAndRunsOnce) {
  // Given a task that asks for confirmation, edited by another window while
  // the question is up: the answer stores nothing and runs nothing; the next
  // tick reads the edited row and asks again.
  ActingDialogs dialogs;
  EngineSeams with_edit{clock_, dialogs, shell_, sound_, frame_, log_, reminders_, scripts_,
                        monitor_, refresh_};
  Scheduler scheduler(db(), with_edit, options_);
  Schedule task = CustomTask(1, "Backup", clock_.Today(), HM(9, 0));
  task.UserSkip = true;
  Add(task);
  bool edited = false;
  // Edits the row only during the first box, as another window would.
  dialogs.while_shown = [&](const MessageBoxRequest&) {
    if (edited) return;
    Table<Schedule> editor(db());
    editor.rec.ID = 1;
    ASSERT_TRUE(editor.Get(Schedule::KeyID).ok());
    editor.rec.Command = "edited";
    ASSERT_TRUE(editor.Put().ok());
    edited = true;
  };
  dialogs.replies = {kButtonYes, kButtonYes};
  // The first answer finds the row changed, so the scan reports kChangedByAnotherStation and
  // stores nothing.
  EXPECT_EQ(scheduler.RunDueScan().code(), ErrorCode::kChangedByAnotherStation);
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(HistoryCopies().empty());
  ASSERT_TRUE(scheduler.RunDueScan().ok());
  ASSERT_TRUE(scheduler.RunDueScan().ok());
  // The second scan asks again and runs the edited command, and the third finds nothing, so there
  // are two boxes and one run.
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(OpenedFiles(), std::vector<std::string>{"edited"});
  EXPECT_EQ(HistoryCopies().size(), 1u);
  EXPECT_EQ(Task(1)->Date, clock_.Today() + 1);
}

TEST_F(ClaimTest, NoBoxIsShownWithTheClaimOpen) {
  // Given a task that asks for confirmation and whose unit is unknown (its
  // rescheduling shows "Invalid Units"), with a time range to apply.
  ActingDialogs dialogs;
  EngineSeams seams_of_box{clock_, dialogs, shell_, sound_, frame_, log_, reminders_, scripts_,
                           monitor_, refresh_};
  Scheduler scheduler(db(), seams_of_box, options_);
  // An unknown unit makes the rescheduling show "Invalid Units". The time range gives the scan
  // more rescheduling to do.
  Schedule task = CustomTask(1, "Odd", clock_.Today(), HM(9, 0), 1, "fortnights");
  task.UserSkip = true;
  task.ExceptTime = true;
  task.ExceptTimeBegin = HM(8, 0);
  task.ExceptTimeEnd = HM(10, 0);
  Add(task);
  std::vector<std::string> open_during;
  dialogs.while_shown = [&](const MessageBoxRequest& box) {
    // Records any box shown while a transaction is open; the test expects none.
    if (db().InTransaction()) open_during.push_back(box.caption);
  };
  dialogs.replies = {kButtonYes};
  ASSERT_TRUE(scheduler.RunDueScan().ok());
  EXPECT_GE(dialogs.shown.size(), 2u);   // "Confirm Task", "Invalid Units"
  EXPECT_TRUE(open_during.empty()) << open_during.front();
  EXPECT_EQ(OpenedFiles(), std::vector<std::string>{"prog1"});
}

TEST_F(ClaimTest, TheTickWaitsWhileATransactionIsOpen) {
  // Given an operation that shows a box while it holds a transaction, and the
  // frame's timer ticking in the box's event loop: the tick does nothing
  // there, so the operation's rollback undoes none of the scheduler's work;
  // the next tick runs the task once.
  ActingDialogs dialogs;
  EngineSeams seams_of_box{clock_, dialogs, shell_, sound_, frame_, log_, reminders_, scripts_,
                           monitor_, refresh_};
  Scheduler scheduler(db(), seams_of_box, options_);
  // A one-day history expiry and a warning dated yesterday give the tick more to do besides the
  // due task.
  options_.HistoryExpires = 1;
  Schedule task = CustomTask(1, "Backup", clock_.Today(), HM(9, 0));
  task.AdvanceWarnDate = clock_.Today() - 1;
  Add(task);
  dialogs.while_shown = [&](const MessageBoxRequest&) {
    // Ticks inside the box's loop must report ok but do nothing while the other operation's
    // transaction is open.
    for (int tick = 0; tick < 3; ++tick) EXPECT_TRUE(scheduler.Tick().ok());
  };
  ASSERT_TRUE(db().Begin(1).ok());
  Table<Schedule> other(db());
  other.rec = CustomTask(7, "refused", clock_.Today() + 5, HM(9, 0));
  ASSERT_TRUE(other.Add().ok());
  dialogs.Show({"Referential Integrity", "Error", DialogIcon::kHand, kButtonOk, kButtonOk});
  // The rollback removes the "refused" row. Because the ticks did no work, it takes none of the
  // scheduler's work with it.
  ASSERT_TRUE(db().Rollback().ok());
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_TRUE(log_.events.empty());

  ASSERT_TRUE(scheduler.Tick().ok());
  // Afterwards the task runs once, and the second tick finds nothing more due.
  ASSERT_TRUE(scheduler.Tick().ok());
  EXPECT_EQ(OpenedFiles(), std::vector<std::string>{"prog1"});
  EXPECT_EQ(Task(1)->Date, clock_.Today() + 1);
  EXPECT_EQ(HistoryCopies().size(), 1u);
  for (const Schedule& row : AllTasks()) EXPECT_NE(row.Description, "refused");
}

}  // namespace
}  // namespace vtsk
