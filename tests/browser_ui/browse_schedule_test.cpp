/*
 * Drives the schedule browser window against a real Store in a temporary folder, with fake clock,
 * dialogs, shell, sound, frame and other seams passed in through EngineSeams. The fixture opens
 * every table on two connections in SetUp and adds Schedule records through Table<Schedule>. It
 * then opens the browser with options and hooks and reads back what the list model shows by row
 * and column. The hooks receive the browser's calls for editors and pickers, so tests can see
 * which request was made and answer it. TearDown closes the window and flushes deferred deletes
 * between tests.
 */
#include "tasks/browser_ui/browse_schedule.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "engine/calendar.h"
#include "engine/scheduler.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "store/open_table.h"
#include "store/table.h"
#include "shell/list/browse_window.h"
#include "store/categories.h"
#include "tasks/browser_ui/schedule_rows.h"
#include "tasks/browser_ui/search_schedule.h"
#include "tasks/browser_ui/select_categories.h"
#include "tasks/browser_ui/task_state_icons.h"
#include "tasks/task_marks.h"
#include "tests/engine/engine_fakes.h"
#include "tests/temp_folder.h"
#include "tests/widget_screenshots.h"

namespace vtsk {
namespace {

// The +1 follows the same time encoding as the text helpers, so a time of 0 stays "no time".
Time HM(int hours, int minutes) { return hours * kOneHour + minutes * kOneMinute + 1; }

class BrowseScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both connections open every table. other_store_ writes the same files from outside the
    // browser's connection, which lets tests see changes and failures the browser did not make.
    for (Store* store : {store_.get(), other_store_.get()})
      for (TableId id : {TableId::kSchedule, TableId::kHolidays, TableId::kScripting,
                         TableId::kLink, TableId::kTagFile, TableId::kCategories})
        ASSERT_TRUE(OpenTable(*store, id, {}, dialogs_, terminator_).ok());
  }

  void TearDown() override {
    test_support::SaveScreenshots();
    // browser_ is a QPointer, so it is already null when the window has closed itself.
    if (browser_) browser_->close();
    QTest::qWait(0);
    // Flushing deferred deletes destroys windows closed with deleteLater before the next test
    // starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // This is the same date the fake clock starts on, so the day page opens on Today().
  Date Today() const { return MakeDate(3, 1, 2024); }

  std::int64_t Add(std::int32_t id, std::string description, Date date, Time time,
                   std::string category = "Home", Store* store = nullptr) {
    // Without a store, the record goes to the fixture's main store.
    Table<Schedule> table((store != nullptr ? store : store_.get())->Main());
    table.rec.ID = id;
    table.rec.Description = std::move(description);
    table.rec.Category = std::move(category);
    table.rec.TaskType = "Run Program";
    table.rec.Command = "prog" + std::to_string(id);
    table.rec.ScheduleType = "Once";
    table.rec.Date = date;
    table.rec.Time = time;
    EXPECT_TRUE(table.Add().ok()) << id;
    // The row position is returned so tests can Reget, mark or compare it with a reused position.
    return table.Pointer();
  }

  EngineSeams seams() {
    return {clock_, dialogs_, shell_, sound_, frame_, log_, reminders_, scripts_, monitor_,
            refresh_};
  }

  BrowseSchedule* Open(BrowseScheduleOptions options = {}) {
    browser_ = OpenBrowseSchedule(*store_, context_, seams(), std::move(options), hooks_);
    // Waiting until the window is exposed means its first layout and reads have happened before
    // any test checks rows.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(browser_));
    return browser_;
  }

  // The descriptions the list shows, top to bottom.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    RecordListModel& model = browser_->model();
    for (int row = 0; row < model.rowCount(); ++row)
      rows.push_back(model.data(model.index(row, 4)).toString().toStdString());
    return rows;
  }
  std::string Cell(int row, int column) {
    RecordListModel& model = browser_->model();
    return model.data(model.index(row, column)).toString().toStdString();
  }

  // The finders look widgets up by object name and return null when none matches.
  QTabBar* Tabs() { return browser_->findChild<QTabBar*>("Pages"); }
  QPushButton* Button(const char* name) { return browser_->findChild<QPushButton*>(name); }
  QAction* Action(const char* name) { return browser_->findChild<QAction*>(name); }

  test_support::TempFolder folder_;
  std::unique_ptr<Store> store_ = Store::Create(folder_.path());
  std::unique_ptr<Store> other_store_ = Store::Create(folder_.path());   // another process
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  // Window positions are saved inside the temporary folder.
  FormContext context_{dialogs_, folder_ / "POSITION.INI"};
  FakeClock clock_{MakeDate(3, 1, 2024), HM(9, 0)};
  FakeShell shell_;
  FakeSound sound_;
  FakeFrame frame_;
  RecordingEventLog log_;
  FakeReminders reminders_;
  FakeTaskScripts scripts_;
  FakeWindowMonitor monitor_;
  // refresh_ is the notice channel that the browser and the scheduler share. Notify only posts a
  // reload.
  ScheduleRefresh refresh_;
  BrowseScheduleHooks hooks_;
  QPointer<BrowseSchedule> browser_;
};

// Icon precedence is completed, then skip, then disabled, then not done. The date is grey whenever
// the task is disabled, otherwise blue when it is skipped, otherwise the default colour.
TEST(TaskStateTest, IconAndColourTable) {
  struct Case {
    bool completed, skip, disabled;
    TaskIcon icon;
    DateColour colour;
  };
  const Case cases[] = {
      {true, false, true, TaskIcon::kDone, DateColour::kGrey},   // a history copy
      {true, true, false, TaskIcon::kDone, DateColour::kBlue},
      {false, true, false, TaskIcon::kSkip, DateColour::kBlue},
      {false, true, true, TaskIcon::kSkip, DateColour::kGrey},
      {false, false, true, TaskIcon::kDisabled, DateColour::kGrey},
      {false, false, false, TaskIcon::kNotDone, DateColour::kDefault},
  };
  for (const Case& c : cases) {
    Schedule task;
    task.Completed = c.completed;
    task.SkipNextTime = c.skip;
    task.Disabled = c.disabled;
    EXPECT_EQ(IconOf(task), c.icon) << c.completed << c.skip << c.disabled;
    EXPECT_EQ(DateColourOf(task), c.colour) << c.completed << c.skip << c.disabled;
    // StateCell packs icon and colour into one cell value, and the two decoders must recover them.
    EXPECT_EQ(IconOfCell(StateCell(task)), c.icon);
    EXPECT_EQ(ColourOfCell(StateCell(task)), c.colour);
  }
  // The flag removes the blue colour but not the grey one, and kDefault never yields a colour.
  EXPECT_EQ(DateColourFor(DateColour::kGrey, true), QColor(128, 128, 128));
  EXPECT_EQ(DateColourFor(DateColour::kBlue, false), QColor(Qt::blue));
  EXPECT_EQ(DateColourFor(DateColour::kBlue, true), std::nullopt);
  EXPECT_EQ(DateColourFor(DateColour::kDefault, false), std::nullopt);
}

TEST_F(BrowseScheduleTest, EachPageShowsItsRowsInItsOrder) {
  // The categories differ only in case, to test the case-blind category match.
  Add(1, "Late today", Today(), HM(18, 0), "Work");
  Add(2, "Early today", Today(), HM(7, 0), "home");
  Add(3, "Tomorrow", Today() + 1, HM(8, 0), "HOME");
  Add(4, "Yesterday", Today() - 1, HM(12, 0), "Other");
  // On a fresh table, row positions follow insert order, so "Tomorrow" is row 3.
  const std::int64_t tomorrow_row = 3;
  Add(5, "Noon today", Today(), HM(12, 0), "Home");
  {
    // The marks are written and their scope ends before Open, so the browser reads them when it
    // loads.
    TaskMarks marks(store_->Tags(), store_->Main(), 0);
    ASSERT_TRUE(marks.Set(tomorrow_row, 3).ok());
    ASSERT_TRUE(marks.Set(2, 2).ok());
  }
  // The hook answers at once, so clicking PickCategory selects "Home" synchronously.
  hooks_.pick_category = [](QWidget*, std::function<void(std::string)> done) { done("Home"); };
  Open();
  EXPECT_EQ(browser_->windowTitle(), "View Schedule");
  EXPECT_EQ(Tabs()->tabText(0).toStdString(),
            FormatDate(Today(), context_.date_format, context_.date_locale));
  // The day page shows only today's tasks, in time order.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Early today", "Noon today", "Late today"}));
  // Times show as hour without a leading zero plus AM/PM, and the category keeps its stored case.
  EXPECT_EQ(Cell(0, 2), "7:00AM");
  EXPECT_EQ(Cell(0, 3), "home");

  Tabs()->setCurrentIndex(BrowseSchedule::kAllByDate);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Yesterday", "Early today", "Noon today",
                                              "Late today", "Tomorrow"}));
  Tabs()->setCurrentIndex(BrowseSchedule::kByCategory);
  EXPECT_TRUE(Button("PickCategory")->isVisible());
  QTest::mouseClick(Button("PickCategory"), Qt::LeftButton);
  // Category order, then description; any case of "Home".
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Early today", "Noon today", "Tomorrow"}));
  Tabs()->setCurrentIndex(BrowseSchedule::kSelected);
  // Only the marked rows 2 and 3 appear.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Early today", "Tomorrow"}));
}

// A mark points at a row position, so a task that reuses the deleted position must not inherit the
// mark.
TEST_F(BrowseScheduleTest, SelectedPageDropsAStaleMarkAfterDeleteAndReAdd) {
  Add(1, "First", Today(), HM(8, 0));
  const std::int64_t row = Add(2, "Marked", Today(), HM(9, 0));
  {
    TaskMarks marks(store_->Tags(), store_->Main(), 0);
    ASSERT_TRUE(marks.Set(row, 2).ok());
  }
  {
    Table<Schedule> table(store_->Main());
    ASSERT_TRUE(table.Reget(row).ok());
    ASSERT_TRUE(table.Delete().ok());
  }
  // SQLite gives the last row's position to the next task added.
  ASSERT_EQ(Add(3, "Unrelated", Today(), HM(10, 0)), row);
  Open({.full_schedule = true});
  Tabs()->setCurrentIndex(BrowseSchedule::kSelected);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(BrowseScheduleTest, OpensOnAllByDateWithFullScheduleAndShowsTheUserInMultiUserMode) {
  Add(1, "Tomorrow", Today() + 1, HM(8, 0));
  // Designated initializers leave every unnamed option at its default.
  Open({.full_schedule = true, .multi_user = true, .user_id = "alice"});
  EXPECT_EQ(browser_->windowTitle(), "View Schedule - alice");
  EXPECT_EQ(Tabs()->currentIndex(), BrowseSchedule::kAllByDate);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Tomorrow"});
}

// A list reads what its screen can show when it opens, whether its columns
// fit the window or not, and reads on only when it is scrolled down.
TEST_F(BrowseScheduleTest, OpeningReadsAScreenfulAndScrollingReadsOn) {
  // All 600 inserts run in one transaction.
  ASSERT_TRUE(store_->Main().Begin(5).ok());
  // Dividing i by 10 puts ten tasks on each day.
  for (int i = 1; i <= 600; ++i) Add(i, "Task " + std::to_string(i), Today() + i / 10, HM(8, i % 60));
  ASSERT_TRUE(store_->Main().Commit().ok());
  // One width is narrower than the columns and one is wider, to cover both cases.
  for (const int width : {300, 1400}) {
    SCOPED_TRACE(width);
    Open({.full_schedule = true});
    browser_->resize(width, 400);
    QTest::qWait(0);
    // Grabbing forces a paint, which makes the view fetch the rows its viewport needs.
    browser_->grab();
    auto* view = static_cast<ListView*>(&browser_->view());
    const std::size_t screenful = view->ScreenfulOfRows();
    ASSERT_GT(screenful, 0u);
    EXPECT_LE(browser_->model().RowsRead(), screenful);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    EXPECT_GT(browser_->model().RowsRead(), screenful);
    // Each pass closes its window and flushes deletes before the next Open replaces browser_.
    browser_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The list pages through a table longer than the rows it keeps, both ways:
// Home and End are the ends of the table, scrolling up reads the rows it
// dropped, Up on the first row reads the row before.
TEST_F(BrowseScheduleTest, PagesBothWaysThroughMoreRowsThanItKeeps) {
  ASSERT_TRUE(store_->Main().Begin(5).ok());
  for (int i = 1; i <= 300; ++i) Add(i, "Task " + std::to_string(i), Today() + i / 10, HM(8, i % 10));
  ASSERT_TRUE(store_->Main().Commit().ok());
  Open({.full_schedule = true});
  RecordListModel& model = browser_->model();
  model.SetPageSize(20, 10);   // keeps 80 rows at most
  QTableView& view = browser_->view();
  // current reads the description in the current row.
  auto current = [&] { return Cell(view.currentIndex().row(), 4); };

  // End and Home jump to the table's last and first task, even though the model keeps only part of
  // the table.
  QTest::keyClick(&view, Qt::Key_End);
  EXPECT_EQ(current(), "Task 300");
  QTest::keyClick(&view, Qt::Key_Home);
  EXPECT_EQ(current(), "Task 1");

  // The scroll bar learns its new range from the next layout.
  QScrollBar* bar = view.verticalScrollBar();
  auto scroll_to = [&](bool bottom) {
    bar->setValue(bottom ? bar->maximum() : bar->minimum());
    QCoreApplication::processEvents();
  };
  // The loop is capped at 40 so that paging which never reaches the end fails rather than hangs.
  // processEvents lets each scroll trigger the model's next read.
  for (int i = 0; i < 40 && !model.AtEnd(); ++i) scroll_to(true);
  ASSERT_TRUE(model.AtEnd());
  // Reaching the end has dropped the first rows, and the kept count stays within the 80-row limit.
  EXPECT_NE(Cell(0, 4), "Task 1");
  EXPECT_LE(model.rowCount(), 80);
  // Scrolling back to the top must read the dropped rows again, up to Task 1.
  for (int i = 0; i < 40 && !model.AtStart(); ++i) scroll_to(false);
  EXPECT_TRUE(model.AtStart());
  EXPECT_EQ(Cell(0, 4), "Task 1");

  ASSERT_TRUE(browser_->findChild<QLineEdit*>("Locator") != nullptr);
  QTest::keyClicks(&view, "0");   // no date: the locator keeps the text, the list stays
  EXPECT_EQ(browser_->findChild<QLineEdit*>("Locator")->text(), "0");
  QTest::keyClick(&view, Qt::Key_Backspace);
  EXPECT_EQ(browser_->findChild<QLineEdit*>("Locator")->text(), "");

  QTest::keyClick(&view, Qt::Key_End);
  // The loop keeps scrolling until the kept window no longer starts at the top of the table.
  for (int i = 0; i < 40 && model.AtStart(); ++i) scroll_to(true);
  ASSERT_FALSE(model.AtStart());
  const std::string first = Cell(0, 4);
  view.setCurrentIndex(model.index(0, 4));
  QTest::keyClick(&view, Qt::Key_Up);
  // substr(5) skips "Task ". Tasks are ordered by number here, because dates and times rise with
  // i. So Up from the first kept row must land on the number one below.
  EXPECT_EQ(current(), "Task " + std::to_string(std::stoi(first.substr(5)) - 1));
}

// Dates, times and the fixed types are never cut, whatever the font makes
// of the columns' character widths.
TEST_F(BrowseScheduleTest, DatesTimesAndTypesShowWhole) {
  // Months whose names or numbers render widest are paired with a late time, to stress the column
  // widths.
  for (const int month : {5, 9, 11, 12}) {
    Table<Schedule> table(store_->Main());
    table.rec.ID = month;
    table.rec.Description = "Wide";
    table.rec.TaskType = "Display Message";
    table.rec.ScheduleType = "Day of Month";
    table.rec.Date = MakeDate(month, 28, 2088);
    table.rec.Time = HM(22, 58);
    ASSERT_TRUE(table.Add().ok());
  }
  Open({.full_schedule = true});
  QTableView& view = browser_->view();
  const QFontMetrics metrics = view.fontMetrics();
  for (int row = 0; row < browser_->model().rowCount(); ++row) {
    // Columns 1 and 2 are the date and time, and 5 and 6 the fixed type texts.
    for (const int column : {1, 2, 5, 6}) {
      const QString text = QString::fromStdString(Cell(row, column));
      // The text, three pixels each side and the grid line.
      EXPECT_GE(view.columnWidth(column), metrics.horizontalAdvance(text) + 7)
          << text.toStdString();
    }
  }
}

TEST_F(BrowseScheduleTest, StateCellsFollowTheTaskFlags) {
  // A history copy is a task that is both completed and disabled.
  const std::int64_t history = Add(1, "History copy", Today(), HM(8, 0));
  const std::int64_t skipped = Add(2, "Passed over", Today(), HM(9, 0));
  {
    Table<Schedule> table(store_->Main());
    ASSERT_TRUE(table.Reget(history).ok());
    table.rec.Disabled = table.rec.Completed = true;
    ASSERT_TRUE(table.Put().ok());
    ASSERT_TRUE(table.Reget(skipped).ok());
    table.rec.SkipNextTime = true;
    ASSERT_TRUE(table.Put().ok());
  }
  Open();
  // Column 0 is the state cell. The 8:00 history copy is row 0, and the 9:00 skipped task is row
  // 1.
  EXPECT_EQ(IconOfCell(Cell(0, 0)), TaskIcon::kDone);
  EXPECT_EQ(ColourOfCell(Cell(0, 0)), DateColour::kGrey);
  EXPECT_EQ(IconOfCell(Cell(1, 0)), TaskIcon::kSkip);
  EXPECT_EQ(ColourOfCell(Cell(1, 0)), DateColour::kBlue);
}

TEST_F(BrowseScheduleTest, DayPageFollowsMidnightOnlyWhileShowingToday) {
  Add(1, "Today", Today(), HM(8, 0));
  Add(2, "Tomorrow", Today() + 1, HM(8, 0));
  std::vector<Date> preset;
  hooks_.selected_day_changed = [&preset](Date day) { preset.push_back(day); };
  // A 20 ms timer makes the midnight check come round quickly.
  Open({.timer_ms = 20});
  EXPECT_EQ(Rows(), std::vector<std::string>{"Today"});
  // Time 1 is the first moment of the new day.
  clock_.Set(Today() + 1, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == std::vector<std::string>{"Tomorrow"}; }));
  EXPECT_EQ(browser_->SelectedDay(), Today() + 1);
  // The hook reports each day change.
  EXPECT_EQ(preset.back(), Today() + 1);
  EXPECT_EQ(Tabs()->tabText(0).toStdString(), FormatDatePicture(Today() + 1, 3, context_.date_locale));

  // A day picked by the user stays over the next midnight.
  hooks_.pick_day = nullptr;
  browser_->close();
  hooks_.pick_day = [&](QWidget*, Date, std::function<void(Date)> done) { done(Today()); };
  Open({.timer_ms = 20});
  // A day chosen through PickDay counts as the user's choice.
  QTest::mouseClick(Button("PickDay"), Qt::LeftButton);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Today"});
  clock_.Set(Today() + 2, 1);
  // 100 ms is several 20 ms ticks, enough for the page to have moved if it were going to.
  QTest::qWait(100);
  EXPECT_EQ(browser_->SelectedDay(), Today());
  EXPECT_EQ(Rows(), std::vector<std::string>{"Today"});
}

TEST_F(BrowseScheduleTest, TaskHandledByTheSchedulerMovesInTheOpenBrowser) {
  // A daily custom task moves one day forward each time the scheduler handles it.
  Table<Schedule> table(store_->Main());
  table.rec.ID = 1;
  table.rec.Description = "Daily";
  table.rec.TaskType = "Run Program";
  table.rec.Command = "prog";
  table.rec.ScheduleType = "Custom";
  table.rec.Every = 1;
  table.rec.EveryType = "day(s)";
  table.rec.Date = Today();
  table.rec.Time = HM(8, 0);
  table.rec.NoHistory = true;
  ASSERT_TRUE(table.Add().ok());
  EngineOptions options;
  // The scheduler uses the same connection and seams, refresh_ included, so its notice reaches the
  // open browser.
  Scheduler scheduler(store_->Main(), seams(), options);
  // A one-minute timer cannot fire during the test, so any reload must come from the notice.
  Open({.full_schedule = true, .timer_ms = 60000});
  EXPECT_EQ(Cell(0, 1), FormatDate(Today(), context_.date_format, context_.date_locale));
  ASSERT_TRUE(scheduler.RunDueScan().ok());
  // The program was launched once through the fake shell.
  EXPECT_EQ(shell_.opened.size(), 1u);
  // Reloaded on a queued call after the notice, not by the timer.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return Cell(0, 1) == FormatDate(Today() + 1, context_.date_format, context_.date_locale);
  }));
}

TEST_F(BrowseScheduleTest, TaskAddedByAnotherConnectionAppearsWithinOneTimerTick) {
  Add(1, "Mine", Today(), HM(8, 0));
  Open({.timer_ms = 50});
  // The second connection writes without any notice, so only the browser's timer can pick the row
  // up, within the 1000 ms wait.
  Add(2, "From the command line", Today(), HM(9, 0), "Home", other_store_.get());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Rows() == std::vector<std::string>{"Mine", "From the command line"}; }, 1000));
}

TEST_F(BrowseScheduleTest, ReadErrorInARefreshWarnsAndClosesWithoutCrashing) {
  Add(1, "Task", Today(), HM(8, 0));
  Open({.timer_ms = 60000});
  // Dropping the table from the other connection makes the browser's next read fail.
  ASSERT_EQ(sqlite3_exec(other_store_->Main().handle(), "DROP TABLE Schedule", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  refresh_.Notify();   // the window is still there: the notice only posts a reload
  EXPECT_TRUE(browser_);
  // After the failed read, the window closes itself and the QPointer goes null.
  ASSERT_TRUE(QTest::qWaitFor([&] { return browser_.isNull(); }, 2000));
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back().caption, "Record Retrieval Error");
  refresh_.Notify();   // unsubscribed: nothing left to call
  QTest::qWait(10);
}

TEST_F(BrowseScheduleTest, PopupItemsAndGreyedOnesOnAnEmptyList) {
  // Both hooks are set but do nothing.
  hooks_.edit_task = [](QWidget*, Request, const Schedule&, BrowseScheduleHooks::Done) {};
  hooks_.scripting = [](QWidget*, std::int32_t) {};
  Open();
  // Items are separated by "|", "-" is a separator, and "~" marks a greyed item. On an empty list
  // only Add is live.
  EXPECT_EQ(browser_->MenuText(),
            "&Add|~&Edit|~&Delete|-|~Cop&y|-|~Reschedule|~Run Now|~Quick Start|-|~&Scripting");
  browser_->close();
  Add(1, "Task", Today(), HM(8, 0));
  Open();
  EXPECT_EQ(browser_->MenuText(),
            "&Add|&Edit|&Delete|-|Cop&y|-|~Reschedule|Run Now|Quick Start|-|&Scripting");
}

TEST_F(BrowseScheduleTest, CommandsHandTheEditorTheRightRequestAndReturnToItsRow) {
  Add(1, "Task", Today(), HM(8, 0), "Garden");
  struct Call {
    Request request;
    std::int32_t id;
    std::string category;
    Date date;
  };
  std::vector<Call> calls;
  // The hook records each request. It completes only an insert of a fresh task (ID 0), by adding
  // task 2, and cancels everything else.
  hooks_.edit_task = [&](QWidget*, Request request, const Schedule& task,
                         BrowseScheduleHooks::Done done) {
    calls.push_back({request, task.ID, task.Category, task.Date});
    if (request == Request::kInsert && task.ID == 0) {
      done(Response::kCompleted, Add(2, "New", Today(), HM(9, 0)));
    } else {
      done(Response::kCancelled, 0);
    }
  };
  Open();
  QTest::mouseClick(Button("Edit"), Qt::LeftButton);
  // The Delete key sends a kDelete request to the same editor hook.
  QTest::keyClick(&browser_->view(), Qt::Key_Delete);
  QTest::mouseClick(Button("Add"), Qt::LeftButton);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].request, Request::kChange);
  EXPECT_EQ(calls[0].id, 1);
  EXPECT_EQ(calls[1].request, Request::kDelete);
  EXPECT_EQ(calls[2].request, Request::kInsert);
  EXPECT_EQ(calls[2].id, 0);
  EXPECT_EQ(calls[2].date, Today());   // a new task on the day shown
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Task", "New"}));
  EXPECT_EQ(browser_->view().currentIndex().row(), 1);   // on the new task
  QTest::mouseClick(Button("Copy"), Qt::LeftButton);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[3].request, Request::kInsert);
  // The Copy button copies the current task, which is task 2 after the insert.
  EXPECT_EQ(calls[3].id, 2);   // the copied task in the buffer
}

TEST_F(BrowseScheduleTest, RunNowAsksAboutAMissedTaskAndKeepsItsDate) {
  // A task dated yesterday and flagged Warn counts as missed.
  const std::int64_t row = Add(1, "Backup", Today() - 1, HM(8, 0));
  {
    Table<Schedule> table(store_->Main());
    ASSERT_TRUE(table.Reget(row).ok());
    table.rec.Warn = true;
    ASSERT_TRUE(table.Put().ok());
  }
  Open({.full_schedule = true});
  // Each reply is used by the next dialog. No leaves the task unrun.
  dialogs_.replies = {kButtonNo};
  QTest::mouseClick(Button("RunNow"), Qt::LeftButton);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Backup was not run.  Run it now?");
  EXPECT_EQ(dialogs_.shown[0].caption, "Missed Task");
  EXPECT_TRUE(shell_.opened.empty());
  dialogs_.replies = {kButtonYes};
  QTest::mouseClick(Button("RunNow"), Qt::LeftButton);
  ASSERT_EQ(shell_.opened.size(), 1u);
  // Running the task also queues its scripts under its ID.
  EXPECT_EQ(scripts_.queued, std::vector<std::int32_t>{1});
  Table<Schedule> table(store_->Main());
  ASSERT_TRUE(table.Reget(row).ok());
  // Run Now does not move a missed task's date.
  EXPECT_EQ(table.rec.Date, Today() - 1);
}

TEST_F(BrowseScheduleTest, QuickStartThreeHoursAtHalfPastTenAddsACopyTomorrow) {
  // Three hours from 22:30 crosses midnight and lands at 1:30 the next day.
  clock_.Set(Today(), HM(22, 30) - 1);
  Add(1, "Call home", Today(), HM(8, 0));
  Open({.full_schedule = true});
  QMenu* menu = browser_->findChild<QMenu*>("QuickStartMenu");
  ASSERT_NE(menu, nullptr);
  QAction* three_hours = nullptr;
  // The three-hour item is found by its visible text.
  for (QAction* action : menu->actions())
    if (action->text() == "3 hours") three_hours = action;
  ASSERT_NE(three_hours, nullptr);
  three_hours->trigger();
  // The quick start adds a copy and leaves the original in place.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Call home", "Call home"}));
  EXPECT_EQ(Cell(1, 1), FormatDate(Today() + 1, context_.date_format, context_.date_locale));
  EXPECT_EQ(Cell(1, 2), "1:30AM");
}

}  // namespace
}  // namespace vtsk

namespace vtsk {
namespace {

TEST_F(BrowseScheduleTest, PickCategoryChoosesFromTheCategoryList) {
  for (const char* name : {"Garden", "Work"}) {
    Table<Categories> table(store_->Main());
    table.rec.Category = name;
    ASSERT_TRUE(table.Add().ok());
  }
  Add(1, "Mow", Today(), HM(8, 0), "Garden");
  // The task's category "work" differs in case from the listed "Work".
  Add(2, "Report", Today(), HM(9, 0), "work");
  Open();
  Tabs()->setCurrentIndex(BrowseSchedule::kByCategory);
  // No category has been picked yet, so the page is empty.
  EXPECT_TRUE(Rows().empty());
  QTest::mouseClick(Button("PickCategory"), Qt::LeftButton);
  auto* picker = browser_->findChild<BrowseWindow*>("SelectCategories");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->MenuText(), "&Select");
  // The category list is in name order, so row 1 is "Work".
  picker->view().setCurrentIndex(picker->model().index(1, 0));
  QTest::mouseClick(picker->findChild<QPushButton*>("Select"), Qt::LeftButton);
  // The picked category keeps the list's spelling, and it still matches the lower-case task.
  EXPECT_EQ(browser_->Category(), "Work");
  EXPECT_EQ(Rows(), std::vector<std::string>{"Report"});
}

TEST_F(BrowseScheduleTest, TasksOfOneCategoryInDescriptionOrder) {
  Add(1, "Weed", Today(), HM(8, 0), "Garden");
  Add(2, "Mow", Today() + 3, HM(9, 0), "GARDEN");
  Add(3, "Report", Today(), HM(9, 0), "Work");
  QPointer<BrowseWindow> list =
      BrowseScheduleByCategory(*store_, context_, "Garden", nullptr);
  EXPECT_EQ(list->windowTitle(), "Browse Schedule by Category");
  EXPECT_EQ(list->objectName(), "BrowseSCH:KeyCategory");
  ASSERT_EQ(list->model().rowCount(), 2);
  // Column 0 of this list is the description. "Mow" sorts first, though its date is later and its
  // category's case differs.
  EXPECT_EQ(list->model().data(list->model().index(0, 0)).toString(), "Mow");
  EXPECT_EQ(list->model().data(list->model().index(1, 0)).toString(), "Weed");
  EXPECT_EQ(list->model().data(list->model().index(0, 2)).toString(), "9:00AM");
  list->close();
}

}  // namespace
}  // namespace vtsk

namespace vtsk {
namespace {

TEST_F(BrowseScheduleTest, SearchMarksTasksThatTheSelectedPageThenShows) {
  Add(1, "Backup disks", Today(), HM(8, 0));
  Add(2, "Water plants", Today(), HM(9, 0));
  Open();
  Tabs()->setCurrentIndex(BrowseSchedule::kSelected);
  EXPECT_TRUE(Rows().empty());
  QTest::mouseClick(Button("Search"), Qt::LeftButton);
  auto* search = browser_->findChild<SearchSchedule*>("SearchSchedule");
  ASSERT_NE(search, nullptr);
  auto* description = qobject_cast<QLineEdit*>(search->Input(SearchField::kDescription));
  description->setFocus();
  QTest::keyClicks(description, "water");
  // Emitting editingFinished makes the search form take the typed text before BeginSearch runs.
  emit description->editingFinished();
  QTest::mouseClick(search->findChild<QPushButton*>("BeginSearch"), Qt::LeftButton);
  auto* choice = search->findChild<QDialog*>("SearchChoice");
  ASSERT_NE(choice, nullptr);
  // Select marks the matching tasks. The wait is needed because the Selected page reloads later,
  // on a queued call.
  QTest::mouseClick(choice->findChild<QPushButton*>("Select"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == std::vector<std::string>{"Water plants"}; }));
}

}  // namespace
}  // namespace vtsk

namespace vtsk {
namespace {

TEST_F(BrowseScheduleTest, TypedLettersLocateADescriptionOnTheCategoryPage) {
  hooks_.pick_category = [](QWidget*, std::function<void(std::string)> done) { done("Home"); };
  std::int32_t id = 0;
  // Every task gets the default category "Home", so all four show on that category's page.
  for (const char* name : {"Apples", "Bread", "Milk", "Nuts"}) Add(++id, name, Today(), HM(8, 0));
  Open();
  Tabs()->setCurrentIndex(BrowseSchedule::kByCategory);
  QTest::mouseClick(Button("PickCategory"), Qt::LeftButton);
  browser_->view().setFocus();
  // The lower-case letters "mi" find "Milk", skipping the descriptions that sort before it.
  QTest::keyClicks(&browser_->view(), "mi");
  EXPECT_EQ(Cell(browser_->view().currentIndex().row(), 4), "Milk");
}

TEST_F(BrowseScheduleTest, ScriptingOpensForProgramsOnly) {
  std::vector<std::int32_t> opened;
  hooks_.scripting = [&opened](QWidget*, std::int32_t id) { opened.push_back(id); };
  // The message task is added first, but at 9:00, so the 8:00 program is row 0 on the day page.
  const std::int64_t message = Add(2, "Message", Today(), HM(9, 0));
  Add(1, "Program", Today(), HM(8, 0));
  {
    Table<Schedule> table(store_->Main());
    ASSERT_TRUE(table.Reget(message).ok());
    table.rec.TaskType = "Display Message";
    ASSERT_TRUE(table.Put().ok());
  }
  Open();
  // Scripting opens for the current row, the program with ID 1.
  Action("ScriptingAction")->trigger();
  EXPECT_EQ(opened, std::vector<std::int32_t>{1});
  QTest::keyClick(&browser_->view(), Qt::Key_Down);
  EXPECT_EQ(Cell(browser_->view().currentIndex().row(), 4), "Message");
  // On the message task the Scripting action is disabled.
  EXPECT_FALSE(Action("ScriptingAction")->isEnabled());
}

}  // namespace
}  // namespace vtsk
