/*
 * Tests the UpdateSchedule task editor, opened through UpdateSchedule::Open with an insert, change
 * or delete request over the fixture's context. Helpers read checks, entry text, visibility and
 * enabling by object name. The tests cover a new task's defaults and its reserved row, which
 * controls the task type and schedule type show, checks on dates and times, what OK writes, a row
 * changed by another store, copied script lines, the run preview, the alarm and program pickers,
 * delete confirmation, unique widget names, and page pictures.
 */
#include "tasks/ui/update_schedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "engine/run_preview.h"
#include "tasks/ui/editor_widgets.h"
#include "tasks/ui/when_page.h"
#include "tests/tasks_ui/editor_fixture.h"

namespace vtsk {
namespace {

class UpdateScheduleTest : public EditorTest {
 protected:
  UpdateSchedule* OpenInsert(Schedule task = {}) {
    // An empty task asks for the editor's defaults; a filled one is copied in, as the script-copy
    // test does with MondayTask(1).
    editor_ = UpdateSchedule::Open({EditRequest::kInsert, 0, std::move(task), 0, {}}, context_);
    Activate();
    return editor_;
  }
  UpdateSchedule* OpenChange(std::int64_t row) {
    editor_ = UpdateSchedule::Open({EditRequest::kChange, row, {}, 0, {}}, context_);
    Activate();
    return editor_;
  }
  // Focus reaches only the active window.
  void Activate() {
    ASSERT_NE(editor_, nullptr);
    editor_->activateWindow();
    // Typed keys reach only the active window, so the window must be active before Type is used.
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor_));
  }
  bool Checked(const char* name) {
    // Returns false or an empty string when the widget is missing; Find has already reported the
    // failure.
    auto* button = Find<QAbstractButton>(editor_, name);
    return button && button->isChecked();
  }
  QString Text(const char* name) {
    auto* edit = Find<QLineEdit>(editor_, name);
    return edit ? edit->text() : QString();
  }
  bool Shown(const char* name) {
    QWidget* widget = Find(editor_, name);
    return widget && !widget->isHidden();
  }
  bool Enabled(const char* name) {
    QWidget* widget = Find(editor_, name);
    return widget && widget->isEnabled();
  }
  QTabWidget& Tabs() { return *Find<QTabWidget>(editor_, "Pages"); }

  QPointer<UpdateSchedule> editor_;
};

TEST_F(UpdateScheduleTest, NewTaskOpensWithItsDefaultsAndCancelLeavesNoRow) {
  Add(MondayTask(4));
  OpenInsert();
  // The spy is attached before Cancel. closed carries false when the editor closes without saving.
  QSignalSpy closed(editor_.data(), &UpdateSchedule::closed);
  EXPECT_EQ(editor_->windowTitle(), "Adding a Schedule Task");
  EXPECT_EQ(Tabs().currentIndex(), 0);
  EXPECT_EQ(Tabs().tabText(0), "&Task");
  EXPECT_EQ(Tabs().tabText(3), "&When");
  EXPECT_TRUE(Checked("TaskType:Both"));
  EXPECT_TRUE(Checked("ScheduleType:Day of Week"));
  for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                          "Saturday", "Warn"})
    EXPECT_TRUE(Checked(day)) << day;
  EXPECT_EQ(Text("Every"), "1");
  EXPECT_TRUE(Checked("EveryType:hour(s)"));
  EXPECT_EQ(Text("Date"), ShowDate(clock_.Today(), form_));
  EXPECT_EQ(Text("Time"), "9:00AM");
  EXPECT_EQ(AllTasks().size(), 2u);   // the reserved row

  Click(editor_, "Cancel");
  QTest::qWait(0);
  // Cancel removes the reserved row and keeps the task with ID 4 that was already there.
  ASSERT_EQ(AllTasks().size(), 1u);
  EXPECT_EQ(AllTasks()[0].ID, 4);
  ASSERT_EQ(closed.size(), 1);
  EXPECT_FALSE(closed[0][0].toBool());
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Task type x schedule type -> the controls shown and enabled.
TEST_F(UpdateScheduleTest, ControlsFollowTheTaskTypeAndTheScheduleType) {
  // For each task type: whether Time is shown, and whether the command and message pages are
  // shown.
  struct TaskTypeRow {
    const char* type;
    bool time, command_page, message_page;
  };
  const TaskTypeRow task_types[] = {{"Run Program", true, true, false},
                                    {"Display Message", true, false, true},
                                    {"Both", true, true, true},
                                    {"None", false, false, true}};
  // For each schedule type: whether the ordinal checks, the weekday checks, Every/EveryType and
  // the Except button are shown.
  struct ScheduleTypeRow {
    const char* type;
    bool ordinals, weekdays, every, except;
  };
  const ScheduleTypeRow schedule_types[] = {{"Once", false, false, false, false},
                                            {"Day of Week", false, true, false, false},
                                            {"Day of Month", true, true, false, true},
                                            {"Monthly", false, false, false, true},
                                            {"Yearly", false, false, false, true},
                                            {"Custom", false, false, true, true}};
  // One editor walks all 24 pairs in turn, so each expectation must hold whatever was clicked
  // before it.
  OpenInsert();
  for (const TaskTypeRow& t : task_types) {
    Click(editor_, ("TaskType:" + std::string(t.type)).c_str());
    for (const ScheduleTypeRow& s : schedule_types) {
      SCOPED_TRACE(std::string(t.type) + " / " + s.type);
      Click(editor_, ("ScheduleType:" + std::string(s.type)).c_str());
      EXPECT_EQ(Shown("Time"), t.time);
      // Tab 1 is the command page and tab 2 the message page.
      EXPECT_EQ(Tabs().isTabVisible(1), t.command_page);
      EXPECT_EQ(Shown("Command"), t.command_page);
      EXPECT_EQ(Shown("BrowseCommand"), t.command_page);
      EXPECT_EQ(Shown("Path"), t.command_page);
      EXPECT_EQ(Tabs().isTabVisible(2), t.message_page);
      EXPECT_EQ(Shown("Message"), t.message_page);
      for (const char* ordinal : {"Every1st", "EveryLast", "LastDayofMonth"})
        EXPECT_EQ(Shown(ordinal), s.ordinals) << ordinal;
      EXPECT_EQ(Shown("Sunday"), s.weekdays);
      EXPECT_EQ(Shown("Every"), s.every);
      EXPECT_EQ(Shown("EveryType"), s.every);
      EXPECT_EQ(Shown("Except"), s.except);
    }
  }
}

TEST_F(UpdateScheduleTest, MonthEndDisablesTheOtherDayChecksAndNoneGetsTheLastTime) {
  OpenInsert();
  Click(editor_, "ScheduleType:Day of Month");
  // Checking LastDayofMonth disables the ordinal and weekday checks; unchecking it enables them
  // again.
  Click(editor_, "LastDayofMonth");
  EXPECT_TRUE(Enabled("LastDayofMonth"));
  for (const char* name : {"Every1st", "Every4th", "EveryLast", "Sunday", "Saturday"})
    EXPECT_FALSE(Enabled(name)) << name;
  Click(editor_, "LastDayofMonth");
  for (const char* name : {"Every1st", "EveryLast", "Sunday"}) EXPECT_TRUE(Enabled(name)) << name;

  Click(editor_, "TaskType:None");
  // Choosing None writes this fixed value into the task's time.
  EXPECT_EQ(editor_->Task().Time, 8639500);
  Click(editor_, "TaskType:Display Message");
  EXPECT_TRUE(Shown("Time"));
  EXPECT_EQ(Text("Time"), "11:59PM");
  // The shown text keeps the stored seconds unless the user changes it.
  Click(editor_, "OK");
  QTest::qWait(0);
  ASSERT_EQ(AllTasks().size(), 1u);
  EXPECT_EQ(AllTasks()[0].Time, 8639500);
}

TEST_F(UpdateScheduleTest, OkWritesTheTaskAsEditedWithTimesInEitherClock) {
  {
    Table<Categories> categories(db());
    // The block ends the Table's lifetime before the editor opens and reads Categories.
    for (const char* name : {"Work", "Home", "Garden"}) {
      categories.rec.Category = name;
      ASSERT_TRUE(categories.Add().ok());
    }
  }
  OpenInsert();
  auto* category = Find<QComboBox>(editor_, "Category");
  // Three categories plus one more entry at index 0, with the names sorted: Garden at 1, Home at
  // 2, Work at 3. Index 2 therefore picks Home.
  ASSERT_EQ(category->count(), 4);
  EXPECT_EQ(category->itemText(1), "Garden");
  EXPECT_EQ(category->itemText(3), "Work");
  category->setCurrentIndex(2);
  Type(editor_, "Description", "Water plants");
  Click(editor_, "TaskType:Display Message");
  Tabs().setCurrentIndex(3);
  Click(editor_, "ScheduleType:Once");
  Type(editor_, "Date", ShowDate(MakeDate(3, 5, 2024), form_));
  // The 24-hour form is accepted here as well as the AM/PM form.
  Type(editor_, "Time", "17:30");
  EXPECT_EQ(editor_->Task().Time, HM(17, 30));
  Tabs().setCurrentIndex(2);
  // A blank message takes the description when it gets the focus.
  Find<QPlainTextEdit>(editor_, "Message")->setFocus();
  EXPECT_EQ(Find<QPlainTextEdit>(editor_, "Message")->toPlainText(), "Water plants");
  Click(editor_, "OK");
  QTest::qWait(0);

  // After OK the editor is either deleted or hidden.
  EXPECT_TRUE(editor_.isNull() || !editor_->isVisible());
  const std::vector<Schedule> rows = AllTasks();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Description, "Water plants");
  EXPECT_EQ(rows[0].Category, "Home");
  EXPECT_EQ(rows[0].TaskType, "Display Message");
  EXPECT_EQ(rows[0].ScheduleType, "Once");
  EXPECT_EQ(rows[0].Date, MakeDate(3, 5, 2024));
  EXPECT_EQ(rows[0].Time, HM(17, 30));
  EXPECT_EQ(rows[0].Message, "Water plants");
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(UpdateScheduleTest, UnreadableTimeKeepsTheEditorOpenAndWritesNothing) {
  const std::int64_t row = Add(MondayTask(1));
  OpenChange(row);
  Tabs().setCurrentIndex(3);
  auto* time = Find<QLineEdit>(editor_, "Time");
  time->setFocus();
  time->selectAll();
  // No Return is typed, so the bad text is read only when OK is pressed.
  QTest::keyClicks(time, "25:99");
  Click(editor_, "OK");
  QTest::qWait(0);
  ASSERT_FALSE(editor_.isNull());
  EXPECT_TRUE(editor_->isVisible());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Invalid Date");
  EXPECT_EQ(time->text(), "25:99");   // the text is kept for correcting
  EXPECT_EQ(AllTasks()[0].Time, HM(10, 0));
}

TEST_F(UpdateScheduleTest, DateThatDoesNotFitWarnsAndAdvanceWarningAfterTheTaskIsCleared) {
  const std::int64_t row = Add(MondayTask(1));
  OpenChange(row);
  Tabs().setCurrentIndex(3);
  // 5 March does not fit the Monday rule: a warning is shown, but the date is still taken.
  Type(editor_, "Date", ShowDate(MakeDate(3, 5, 2024), form_));   // a Tuesday
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Date given does not match schedule type.");
  EXPECT_EQ(dialogs_.shown[0].caption, "Warning");
  EXPECT_EQ(editor_->Task().Date, MakeDate(3, 5, 2024));

  // A warning at 11:00 on 5 March falls after the task's 10:00 that day, so it is refused and its
  // date cleared.
  Type(editor_, "AdvanceWarnDate", ShowDate(MakeDate(3, 5, 2024), form_));
  Type(editor_, "AdvanceWarnTime", "11:00AM");
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[1].text, "Advanced Warning cannot be after scheduled task.");
  EXPECT_EQ(editor_->Task().AdvanceWarnDate, 0);
  EXPECT_EQ(Text("AdvanceWarnDate"), "");
}

TEST_F(UpdateScheduleTest, AdvanceWarningIsFilledFromTheDefaults) {
  // With these defaults, a task moved to 10:00 on 11 March gets its warning at 10:00 on 10 March.
  context_.warning = {true, 1, 0};
  const std::int64_t row = Add(MondayTask(1));
  OpenChange(row);
  Type(editor_, "Date", ShowDate(MakeDate(3, 11, 2024), form_));
  EXPECT_EQ(editor_->Task().AdvanceWarnDate, MakeDate(3, 10, 2024));
  EXPECT_EQ(editor_->Task().AdvanceWarnTime, HM(10, 0));
  EXPECT_EQ(Text("AdvanceWarnDate"), ShowDate(MakeDate(3, 10, 2024), form_));
}

TEST_F(UpdateScheduleTest, OkWithNothingChangedKeepsTheRowAndChangeByAnotherStationIsShown) {
  const std::int64_t row = Add(MondayTask(1));
  OpenChange(row);
  // OK with no changes shows nothing, and the row still equals MondayTask(1).
  Click(editor_, "OK");
  QTest::qWait(0);
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(AllTasks()[0], MondayTask(1));

  OpenChange(row);
  // A second Store over the same folder changes the row between the editor's opening and its OK.
  std::unique_ptr<Store> other = Store::Create(folder_.path());   // another process
  ASSERT_TRUE(OpenTable(*other, TableId::kSchedule, {}, open_dialogs_, terminator_).ok());
  {
    Table<Schedule> theirs(other->Main());
    ASSERT_TRUE(theirs.Reget(row).ok());
    theirs.rec.Description = "Board meeting";
    ASSERT_TRUE(theirs.Put().ok());
  }
  Type(editor_, "Description", "Stand-up");
  // The editor sees that the row changed under it: it stays open, shows the other description, and
  // the row keeps "Board meeting".
  Click(editor_, "OK");
  QTest::qWait(0);
  ASSERT_FALSE(editor_.isNull());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Record Was Not Updated");
  EXPECT_EQ(Text("Description"), "Board meeting");
  EXPECT_EQ(AllTasks()[0].Description, "Board meeting");
}

TEST_F(UpdateScheduleTest, CopyGetsItsOwnScriptLinesAndCancelRemovesThem) {
  Add(MondayTask(1));
  {
    Table<Scripting> script(db());
    for (int i = 1; i <= 3; ++i) {
      script.rec = {};
      script.rec.ID = 1;
      script.rec.Sequence = i;
      script.rec.Action = "Send Keystrokes";
      script.rec.Keystrokes = "line" + std::to_string(i);
      ASSERT_TRUE(script.Add().ok());
    }
  }
  auto lines = [this](std::int32_t id) {
    int count = 0;
    Table<Scripting> script(db());
    script.SetFirst(Scripting::KeyID);
    while (script.Next().ok()) count += script.rec.ID == id;
    return count;
  };
  // Copying task 1 gives the new task ID 2 and a copy of each of its three script lines.
  OpenInsert(MondayTask(1));
  EXPECT_EQ(editor_->Task().ID, 2);
  EXPECT_EQ(lines(2), 3);
  // Cancel removes the copied lines and the reserved row, and leaves task 1's lines.
  Click(editor_, "Cancel");
  QTest::qWait(0);
  EXPECT_EQ(lines(2), 0);
  EXPECT_EQ(lines(1), 3);
  EXPECT_EQ(AllTasks().size(), 1u);
}

TEST_F(UpdateScheduleTest, PreviewShowsWhatTheSavedTaskWillRun) {
  // A Saturday task shifted to Monday, a day its own rule does not run on
  // (a copy onto one of its own runs would not be made).
  Schedule task = MondayTask(1);
  task.Monday = false;
  task.Saturday = true;
  task.Date = MakeDate(3, 2, 2024);   // a Saturday
  task.ExceptWeekends = true;
  task.ExceptHolidays = true;   // Monday, a day it runs anyway, is a holiday: the copy is Tuesday's
  task.ShiftType = "Next Day";
  const std::int64_t row = Add(task);
  {
    Table<Holidays> holidays(db());
    holidays.rec.HolidayDate = MakeDate(3, 4, 2024);
    holidays.rec.Holiday = "Holiday";
    ASSERT_TRUE(holidays.Add().ok());
  }
  OpenChange(row);
  Tabs().setCurrentIndex(3);
  Type(editor_, "Time", "8:15AM");
  // The editor's preview before saving must list five runs, the first moved from Saturday 2 March.
  const std::vector<RunMoment> shown = editor_->When().PreviewMoments();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].moved_from, MakeDate(3, 2, 2024));
  EXPECT_EQ(Find<QListWidget>(editor_, "NextDates")->count(), 5);
  Click(editor_, "OK");
  QTest::qWait(0);

  std::vector<Schedule> rows = AllTasks();
  // Saving writes the shifted copy as a second row.
  ASSERT_EQ(rows.size(), 2u);   // the task and its shifted copy
  std::vector<Holidays> holidays;
  Table<Holidays> table(db());
  table.SetFirst(Holidays::KeyHolidayDate);
  while (table.Next().ok()) holidays.push_back(table.rec);
  std::vector<RunMoment> runs;
  FakeDialogs quiet;
  // Running the preview again on the two saved rows, with the same holidays and today, must give
  // exactly the runs the editor showed.
  PreviewRuns(rows[0], rows[1], holidays, clock_.Today(), 5, quiet,
              [&](const RunMoment& moment) { runs.push_back(moment); });
  EXPECT_EQ(shown, runs);
}

TEST_F(UpdateScheduleTest, AlarmFileComesFromTheLastOneAndPlayWithoutOneBrowses) {
  last_sound_file_ = "/usr/share/sounds/bell.oga";
  OpenInsert();
  Tabs().setCurrentIndex(4);
  // Play stays disabled until Alarm is checked.
  EXPECT_FALSE(Enabled("Play"));
  Click(editor_, "Alarm");
  // Checking Alarm fills the file from the context's last sound file.
  EXPECT_EQ(Text("AlarmFile"), "/usr/share/sounds/bell.oga");
  Click(editor_, "Play");
  ASSERT_EQ(sound_.played.size(), 1u);
  EXPECT_EQ(sound_.played[0], "/usr/share/sounds/bell.oga");

  Find<QLineEdit>(editor_, "AlarmFile")->clear();
  last_sound_file_.clear();
  // The file dialog's answer is queued before the click. With the entry and the last file both
  // blank, Play asks for a file.
  files_.answers.push_back("/home/me/chime.WAV");
  Click(editor_, "Play");
  ASSERT_EQ(files_.asked.size(), 1u);
  EXPECT_EQ(files_.asked[0].request.title, "Select WAV File for Alarm");
  EXPECT_EQ(files_.asked[0].request.filters[0].name, "WAV Files");
  EXPECT_EQ(Text("AlarmFile"), "/home/me/chime.WAV");
  // The chosen file is also stored back through the context as the last sound file.
  EXPECT_EQ(last_sound_file_, "/home/me/chime.WAV");
}

TEST_F(UpdateScheduleTest, ChosenProgramFillsABlankStartFolder) {
  OpenInsert();
  Tabs().setCurrentIndex(1);
  files_.answers.push_back("/usr/bin/backup");
  Click(editor_, "BrowseCommand");
  EXPECT_EQ(files_.asked[0].request.title, "Choose a Program to Start");
  EXPECT_EQ(Text("Command"), "/usr/bin/backup");
  // The blank Path is filled with the chosen program's folder: /usr/bin/backup gives /usr/bin.
  EXPECT_EQ(Text("Path"), "/usr/bin");
  EXPECT_FALSE(Enabled("Scripting"));
}

TEST_F(UpdateScheduleTest, DeleteRequestAsksFirstAndOpensNoWindow) {
  const std::int64_t row = Add(MondayTask(1));
  // The first pass answers Cancel and the row stays; the second answers Ok and the row is deleted.
  // Neither pass opens a window.
  dialogs_.replies = {kButtonCancel, kButtonOk};
  for (bool confirmed : {false, true}) {
    EXPECT_EQ(UpdateSchedule::Open({EditRequest::kDelete, row, {}, 0, {}}, context_), nullptr);
    EXPECT_EQ(AllTasks().size(), confirmed ? 0u : 1u);
  }
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Confirm Delete");
}

// Tests and the wizards find every input by its field's name.
TEST_F(UpdateScheduleTest, EveryInputHasItsOwnName) {
  OpenInsert();
  QStringList names;
  for (QWidget* widget : editor_->findChildren<QWidget*>()) {
    const bool input = qobject_cast<QLineEdit*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                       qobject_cast<QRadioButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                       qobject_cast<QPlainTextEdit*>(widget) ||
                       qobject_cast<QPushButton*>(widget);
    // Widgets inside a combo box, such as an editable combo's own line edit, are skipped.
    if (!input || qobject_cast<QComboBox*>(widget->parentWidget())) continue;
    EXPECT_FALSE(widget->objectName().isEmpty()) << widget->metaObject()->className();
    names << widget->objectName();
  }
  // removeDuplicates returns how many names it dropped, so 0 means every name is different.
  EXPECT_EQ(names.removeDuplicates(), 0) << names.join(",").toStdString();
  EXPECT_TRUE(names.contains("AdvanceWarnTime"));
}

TEST_F(UpdateScheduleTest, EveryPageIsDrawn) {
  const std::int64_t row = Add(MondayTask(1));
  OpenChange(row);
  // Both task types make every page visible, so each page can be drawn.
  Click(editor_, "TaskType:Both");
  editor_->show();
  for (int page = 0; page < Tabs().count(); ++page) {
    Tabs().setCurrentIndex(page);
    QTest::qWait(0);
    const QString file = QString("/tmp/vtsk-editor-page%1.png").arg(page);
    EXPECT_TRUE(editor_->grab().save(file)) << file.toStdString();
  }
  Tabs().setCurrentIndex(3);
  for (const char* type : {"Day of Month", "Custom"}) {
    Click(editor_, ("ScheduleType:" + std::string(type)).c_str());
    QTest::qWait(0);
    const QString file = QString("/tmp/vtsk-editor-when-%1.png").arg(QString(type).remove(' '));
    EXPECT_TRUE(editor_->grab().save(file)) << file.toStdString();
  }
}

}  // namespace
}  // namespace vtsk
