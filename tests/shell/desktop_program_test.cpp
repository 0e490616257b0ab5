/*
 * Tests DesktopProgram end to end under a real Qt event loop, with a fake clock, shell and dialogs
 * and a temporary data folder. The fixture writes settings and schedule rows straight into the
 * program store, then Start builds the program, puts recording handlers on four frame commands and
 * opens it. Each test then drives menu actions, ticks or Close and checks the windows, the store,
 * the event log and POSITION.INI. PumpingDialogs plays a modal box that keeps the event loop
 * running, so tests can see what happens to ticks and closes while a box is up. TearDown destroys
 * the program before closing leftover windows and changing back to the saved working folder.
 */
#include "shell/desktop_program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/program/program_store.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_shell.h"
#include "settings/config_store.h"
#include "settings/load_settings.h"
#include "store/table.h"
#include "tests/program/test_dates.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

using program_test::DateOf;
using program_test::TimeOf;
using testing::ElementsAre;
using testing::HasSubstr;

// Streams the whole file in binary; a file that cannot be opened gives an empty string, so the
// find and HasSubstr checks on it fail instead of crashing.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A Dialogs whose boxes hold the event loop as a real box does, for a given
// time, then answer with the default button.
class PumpingDialogs final : public Dialogs {
 public:
  // The request is recorded and `during` runs before the wait, so the hook sees the program as it
  // is while a box is open. The nested QEventLoop keeps timers and queued events going for
  // hold_ms, then the default button comes back as if the user had pressed Enter.
  DialogButton Show(const MessageBoxRequest& request) override {
    shown.push_back(request);
    if (during) during();
    QEventLoop loop;
    QTimer::singleShot(hold_ms, &loop, &QEventLoop::quit);
    loop.exec();
    return request.default_button;
  }
  // Milliseconds each box stays up; at 0 the loop quits on its first pass.
  int hold_ms = 0;
  // Optional hook, called once per box before the wait begins.
  std::function<void()> during;
  // Every request passed to Show, in the order shown.
  std::vector<MessageBoxRequest> shown;
};

// Each test gets its own TempFolder, because folder_ is a fixture member, so every test starts
// without a data or config folder of its own.
class DesktopProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    // TearDown changes back to this folder.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    paths_.data_folder = folder_ / "data";
    paths_.config_folder = folder_ / "config";
  }
  void TearDown() override {
    // The program goes first, so the windows it owns go with it. Closing whatever top-level
    // widgets remain stops later tests, which search topLevelWidgets by object name, from finding
    // stale windows.
    program_.reset();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    ASSERT_EQ(chdir(old_cwd_.c_str()), 0);
  }

  // Settings stored before the program starts, as the settings window
  // would have saved them.
  void StoreSettings(const std::function<void(Settings&)>& change) {
    // Opens only the configuration table, with a throwaway FakeDialogs. The store is released when
    // the function returns, so the program later opens the file afresh.
    std::unique_ptr<Store> store;
    FakeDialogs dialogs;
    ASSERT_TRUE(OpenProgramStore(paths_.data_folder, {TableId::kConfiguration}, dialogs, &store).ok());
    ConfigStore config(store->Main(), dialogs, paths_);
    Settings settings;
    LoadSettings(config, [] { return std::optional<std::string>(); }, &settings);
    change(settings);
    ASSERT_TRUE(SaveSettings(config, "d3", &settings).ok());
  }

  // Writes schedule row 1 as a daily custom task dated today at the fake clock's current time; the
  // tick tests rely on it being due once the program runs. `confirm` goes into UserSkip, and the
  // tests expect a "Confirm Task" box when it is true.
  void AddTask(bool confirm, const std::string& type = "Run Program") {
    std::unique_ptr<Store> store;
    FakeDialogs dialogs;
    ASSERT_TRUE(OpenProgramStore(paths_.data_folder, {TableId::kSchedule}, dialogs, &store).ok());
    Table<Schedule> table(store->Main());
    table.rec.ID = 1;
    table.rec.TaskType = type;
    table.rec.Description = "Backup";
    table.rec.Message = "Check the tapes";
    table.rec.Command = "backup";
    table.rec.ScheduleType = "Custom";
    table.rec.Every = 1;
    table.rec.EveryType = "day(s)";
    table.rec.Date = clock_.Today();
    table.rec.Time = clock_.Now();
    table.rec.UserSkip = confirm;
    ASSERT_TRUE(table.Add().ok());
  }

  // ASSERT cannot be used in a function that returns a reference, so a failed Open is only an
  // EXPECT and the caller still gets the program.
  DesktopProgram& Start(Dialogs& dialogs) {
    DesktopSetup setup;
    setup.paths = paths_;
    setup.manual_folder = folder_ / "manual";
    setup.shell = &shell_;
    setup.clock = &clock_;
    setup.dialogs = &dialogs;
    setup.watch_stop_signals = false;
    program_ = std::make_unique<DesktopProgram>(std::move(setup));
    // These handlers stand in for the four windows by recording their names in opened_, so
    // start-up order can be checked without building the windows.
    for (auto [command, name] : {std::pair{FrameCommand::kContacts, "contacts"},
                                 {FrameCommand::kClipboardSaver, "clipboard"},
                                 {FrameCommand::kToDoList, "to-do"},
                                 {FrameCommand::kViewSchedule, "schedule"}}) {
      program_->SetHandler(command, [this, name = std::string(name)] { opened_.push_back(name); });
    }
    const Status s = program_->Open();
    EXPECT_TRUE(s.ok()) << s.text();
    return *program_;
  }

  test_support::TempFolder folder_;
  Paths paths_;
  std::string old_cwd_;
  // DateOf takes month, day, year: the frame shows this date as "Friday, March 1, 2024" and the
  // time as "9:00AM".
  FakeClock clock_{DateOf(3, 1, 2024), TimeOf(9, 0)};
  FakeShell shell_;
  FakeDialogs dialogs_;
  std::vector<std::string> opened_;
  std::unique_ptr<DesktopProgram> program_;
};

// All four start-up windows are turned on, so their order and the single exit entry in the log can
// be checked in one run.
TEST_F(DesktopProgramTest, StartsWindowsInOrderLogsAndClosesOnce) {
  StoreSettings([](Settings& s) {
    s.Set<LogEvents>(true);
    s.Set<StartUpContacts>(true);
    s.Set<StartUpClipboardSaver>(true);
    s.Set<StartUpToDo>(true);
    s.Set<StartUpSchedule>(true);
  });
  DesktopProgram& desktop = Start(dialogs_);
  EXPECT_THAT(opened_, ElementsAre("contacts", "clipboard", "to-do", "schedule"));
  EXPECT_EQ(desktop.frame().windowTitle(), QStringLiteral("Vantaskel 1.5a"));
  EXPECT_EQ(desktop.frame().Zone(3), QStringLiteral("Friday, March 1, 2024"));
  EXPECT_EQ(desktop.frame().Zone(4), QStringLiteral("9:00AM"));
  desktop.frame().setGeometry(120, 80, 600, 180);
  // setGeometry places the client area, so XPosit is compared with pos().x() and not with 120.
  const int left = desktop.frame().pos().x();   // the place includes the window's frame

  // The frame's close box asks the program to close; closing runs once.
  desktop.frame().close();
  // A second Close after the close box must do nothing more; the search from exited + 1 below
  // proves only one exit line was written.
  desktop.Close();
  EXPECT_TRUE(desktop.closed());
  EXPECT_FALSE(desktop.frame().isVisible());
  // Every program table must be released after closing.
  for (TableId id : kProgramTables) EXPECT_EQ(desktop.program().store().UseCount(id), 0);
  const std::string log = ReadAll(paths_.data_folder + "/VTSKEvnt.LOG");
  const auto started = log.find("Started");
  const auto exited = log.find("Exit Vantaskel");
  ASSERT_NE(started, std::string::npos) << log;
  ASSERT_NE(exited, std::string::npos) << log;
  EXPECT_LT(started, exited);
  EXPECT_EQ(log.find("Exit Vantaskel", exited + 1), std::string::npos);
  const std::string positions = ReadAll(paths_.data_folder + "/POSITION.INI");
  EXPECT_THAT(positions, HasSubstr("[Main]"));
  EXPECT_THAT(positions, HasSubstr("XPosit=" + std::to_string(left)));
  EXPECT_THAT(positions, HasSubstr("Maximize=No"));
}

// The inner block only limits the reference's scope. program_.reset() destroys the first program
// before a second one opens the same folder and must restore the saved geometry.
TEST_F(DesktopProgramTest, FramePositionComesBack) {
  {
    DesktopProgram& desktop = Start(dialogs_);
    desktop.frame().setGeometry(150, 90, 500, 180);
    desktop.Close();
  }
  program_.reset();
  DesktopProgram& again = Start(dialogs_);
  EXPECT_EQ(again.frame().geometry(), QRect(150, 90, 500, 180));
}

// The enabled flags below include kViewSchedule only because Start installed a handler for it.
TEST_F(DesktopProgramTest, MenuItemsWithoutWindowsAreDisabledAndTipsShowInZoneOne) {
  DesktopProgram& desktop = Start(dialogs_);
  const struct {
    FrameCommand command;
    bool enabled;
  } cases[] = {
      {FrameCommand::kSetup, true},        {FrameCommand::kViewLog, false},
      {FrameCommand::kAddMessage, true},   {FrameCommand::kReportDateOrder, false},
      {FrameCommand::kExportToDo, false},  {FrameCommand::kImportSchedule, false},
      {FrameCommand::kExit, true},         {FrameCommand::kAbout, true},
      {FrameCommand::kTile, true},         {FrameCommand::kHelpContents, true},
      {FrameCommand::kViewSchedule, true},   // the handler this test set
  };
  for (const auto& c : cases) {
    const std::vector<QAction*> actions = desktop.frame().ActionsFor(c.command);
    ASSERT_FALSE(actions.empty());
    for (QAction* a : actions) EXPECT_EQ(a->isEnabled(), c.enabled) << a->text().toStdString();
  }
  // Every item of the bar, in order, with its access key.
  QStringList menus;
  for (QAction* a : desktop.frame().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Browse", "&Reports", "&Window", "&Help"}));
  QAction* setup = desktop.frame().ActionsFor(FrameCommand::kSetup).front();
  EXPECT_EQ(setup->text(), QStringLiteral("&Setup"));
  // Hovering an item puts its status tip into zone 1 of the frame.
  setup->hover();
  EXPECT_EQ(desktop.frame().Zone(1), QStringLiteral("Set preferences"));
  desktop.frame().ActionsFor(FrameCommand::kExit).front()->hover();
  EXPECT_EQ(desktop.frame().Zone(1), QStringLiteral("Exit this application"));
}

// Start points manual_folder at folder_/manual; each help command must hand one page to the fake
// shell, in the order triggered.
TEST_F(DesktopProgramTest, HelpOpensTheManualPages) {
  DesktopProgram& desktop = Start(dialogs_);
  desktop.frame().ActionsFor(FrameCommand::kHelpContents).front()->trigger();
  desktop.frame().ActionsFor(FrameCommand::kHelpHowToUse).front()->trigger();
  ASSERT_EQ(shell_.opened.size(), 2u);
  EXPECT_EQ(shell_.opened[0].file, folder_ / "manual/index.html");
  EXPECT_EQ(shell_.opened[1].file, folder_ / "manual/using-help.html");
}

TEST_F(DesktopProgramTest, WithoutTrayHostMinimisesAsOrdinaryWindow) {
  DesktopProgram& desktop = Start(dialogs_);
  desktop.frame().showMinimized();
  // Lets the minimise reach the frame before the state is checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(desktop.in_tray());
  EXPECT_TRUE(desktop.frame().isMinimized());
}

// The task asks for confirmation, so the program's first tick shows a box. The hook records the
// tick count and calls RunTick from inside the box. The box is held for three periods, so ticks
// could pile up; the count must first pass the recorded value by exactly one, meaning neither the
// nested RunTick nor the timer added a tick during the hold.
TEST_F(DesktopProgramTest, TickInsideABoxWaitsForTheAnswer) {
  AddTask(/*confirm=*/true);
  PumpingDialogs dialogs;
  dialogs.hold_ms = 3 * kActivePeriod * 10;   // three periods
  DesktopProgram* desktop = nullptr;
  int ticks_when_asked = -1;
  dialogs.during = [&] {
    ticks_when_asked = desktop->ticks();
    desktop->RunTick();   // as a tray command would while the box is up
  };
  desktop = &Start(dialogs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown.empty(); }, 3000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->ticks() > ticks_when_asked; }, 6000));
  // The box's tick is the only one that ran while it was up.
  EXPECT_EQ(desktop->ticks(), ticks_when_asked + 1);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].caption, "Confirm Task");
  // PumpingDialogs answers with the default button, which here is No, so nothing is launched.
  EXPECT_TRUE(shell_.opened.empty()) << "answered No";
  // The timer goes on afterwards.
  const int after = desktop->ticks();
  clock_.Advance(100);
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->ticks() > after; }, 3000));
}

// Close is asked 50 ms into a 5-second box. The program must finish closing only after the box
// returns, show no second box and release every table; the 8-second wait covers the hold.
TEST_F(DesktopProgramTest, ClosingDuringABoxClosesAfterTheTick) {
  AddTask(/*confirm=*/true);
  PumpingDialogs dialogs;
  dialogs.hold_ms = 5000;
  DesktopProgram* desktop = nullptr;
  dialogs.during = [&] { QTimer::singleShot(50, [&] { desktop->Close(); }); };
  desktop = &Start(dialogs);
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop->closed(); }, 8000));
  EXPECT_EQ(dialogs.shown.size(), 1u);
  for (TableId id : kProgramTables) EXPECT_EQ(desktop->program().store().UseCount(id), 0);
}

// This test itself holds the scheduler lock under the label "vtsk run", so the message names this
// process's pid. The program must open for editing only: three ticks run nothing, zone 2 says who
// schedules, and the notice is a non-modal QMessageBox rather than a Dialogs box, so
// dialogs_.shown stays empty.
TEST_F(DesktopProgramTest, FolderScheduledElsewhereOpensForEditingAndRunsNothing) {
  AddTask(/*confirm=*/false);
  SchedulerLock other(paths_.data_folder, "vtsk run");
  ASSERT_TRUE(other.TryAcquire());
  DesktopProgram& desktop = Start(dialogs_);
  QWidget* said = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("ScheduledElsewhere") && w->isVisible()) said = w;
  ASSERT_NE(said, nullptr) << "not said";
  EXPECT_FALSE(said->isModal()) << "the frame stays usable";
  EXPECT_THAT(qobject_cast<QMessageBox*>(said)->text().toStdString(),
              HasSubstr("vtsk run (process " + std::to_string(getpid()) + ")"));
  for (int i = 0; i < 3; ++i) desktop.RunTick();
  EXPECT_TRUE(shell_.opened.empty());
  EXPECT_EQ(desktop.frame().Zone(2).toStdString(),
            "Scheduled by vtsk run (process " + std::to_string(getpid()) + ")");
  EXPECT_TRUE(dialogs_.shown.empty()) << "said once, without a modal box";
}

// Saves what a window looks like when VTSK_SCREENSHOT_DIR is set: for
// people to look at, never compared.
void Screenshot(QWidget* w, const char* name) {
  // Does nothing when the variable is unset, so normal runs write no files.
  if (const char* dir = getenv("VTSK_SCREENSHOT_DIR")) {
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
  }
}

// The About box must be listed by the registry, be non-modal, start with the program title, show
// the data folder and close with the program.
TEST_F(DesktopProgramTest, AboutBoxIsOwnWindowWithCaptionAndFolder) {
  DesktopProgram& desktop = Start(dialogs_);
  Screenshot(&desktop.frame(), "frame.png");
  desktop.frame().ActionsFor(FrameCommand::kAbout).front()->trigger();
  QWidget* about = nullptr;
  for (QWidget* w : desktop.registry().Windows())
    if (w->objectName() == QStringLiteral("AboutBox")) about = w;
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_FALSE(about->isModal()) << "the tick goes on while it is open";
  const QString text = about->findChild<QLabel*>(QStringLiteral("AboutText"))->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Vantaskel 1.5a"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(paths_.data_folder)));
  Screenshot(about, "about.png");
  desktop.Close();
  EXPECT_FALSE(about->isVisible()) << "closed with the program";
}

// The open reminder windows of the program.
std::vector<QWidget*> ReminderWindows() {
  // Only visible windows count, so reminders closed earlier are skipped.
  std::vector<QWidget*> found;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("ShowMessage") && w->isVisible()) found.push_back(w);
  return found;
}

// One RunTick on a due Display Message task must open a non-modal reminder titled with the task's
// Description and showing its Message, without going through Dialogs. After it is moved and
// closed, OpenCount drops, possibly on a later event, hence the wait, and its place is stored
// under [ShowMessage].
TEST_F(DesktopProgramTest, ReminderWindowIsNonModalCountedUntilClosedAndKeepsItsPlace) {
  AddTask(/*confirm=*/false, "Display Message");
  DesktopProgram& desktop = Start(dialogs_);
  desktop.RunTick();
  ASSERT_EQ(ReminderWindows().size(), 1u);
  QWidget* reminder = ReminderWindows().front();
  EXPECT_EQ(reminder->windowTitle(), QStringLiteral("Backup"));
  auto* text = reminder->findChild<QPlainTextEdit*>(QStringLiteral("Message"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->toPlainText(), QStringLiteral("Check the tapes"));
  EXPECT_FALSE(reminder->isModal());
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(desktop.reminders().OpenCount(), 1);
  reminder->move(reminder->pos() + QPoint(17, 11));
  reminder->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.reminders().OpenCount() == 0; }, 2000));
  // The position file is found through IniPath with the program's own relative name, not by
  // building the path here.
  std::ifstream positions(IniPath(paths_, ".\\POSITION.INI"));
  std::stringstream saved;
  saved << positions.rdbuf();
  EXPECT_NE(saved.str().find("[ShowMessage]"), std::string::npos) << saved.str();
}

// Close must close open reminders too; processEvents lets those closes take effect before the
// check.
TEST_F(DesktopProgramTest, ReminderWindowsCloseWithTheProgram) {
  AddTask(/*confirm=*/false, "Display Message");
  DesktopProgram& desktop = Start(dialogs_);
  desktop.RunTick();
  ASSERT_EQ(ReminderWindows().size(), 1u);
  desktop.Close();
  QApplication::processEvents();
  EXPECT_TRUE(ReminderWindows().empty());
}

// The visible top-level window named `name`, or null.
QWidget* OpenWindow(const char* name) {
  // Returns the first match, so tests close each window before looking for the next one with the
  // same name.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
  return nullptr;
}

// Each command must open its window and list it in the registry. An editor must start with the
// item's task type checked, the "Day of Week" rule and a non-blank date. Each window is closed
// before the next case, because three cases open windows named UpdateSchedule and OpenWindow would
// otherwise find the old one.
TEST_F(DesktopProgramTest, EachWiredCommandOpensItsWindowInTheWindowList) {
  DesktopProgram& desktop = Start(dialogs_);
  const struct {
    FrameCommand command;
    const char* window;
    const char* title;       // how it starts; nullptr: not checked
    const char* task_type;   // the editor's: nullptr, no editor
  } cases[] = {
      {FrameCommand::kSetup, "Setup", "Vantaskel Setup (Preferences)", nullptr},
      {FrameCommand::kAddMessage, "UpdateSchedule", nullptr, "Display Message"},
      {FrameCommand::kAddProgram, "UpdateSchedule", nullptr, "Run Program"},
      {FrameCommand::kGenericAdd, "UpdateSchedule", nullptr, "Both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    desktop.frame().ActionsFor(c.command).front()->trigger();
    QWidget* window = OpenWindow(c.window);
    ASSERT_NE(window, nullptr);
    if (c.title) {
      EXPECT_TRUE(window->windowTitle().startsWith(QLatin1String(c.title)));
    }
    if (c.task_type) {
      // A new task starts from the new-task defaults, with the item's type.
      auto* type = window->findChild<QRadioButton*>(QString("TaskType:") + c.task_type);
      ASSERT_NE(type, nullptr);
      EXPECT_TRUE(type->isChecked());
      auto* rule = window->findChild<QRadioButton*>("ScheduleType:Day of Week");
      ASSERT_NE(rule, nullptr);
      EXPECT_TRUE(rule->isChecked());
      auto* date = window->findChild<QLineEdit*>("Date");
      ASSERT_NE(date, nullptr);
      EXPECT_FALSE(date->text().trimmed().isEmpty());
    }
    const std::vector<QWidget*> listed = desktop.registry().Windows();
    EXPECT_NE(std::find(listed.begin(), listed.end(), window), listed.end());
    window->close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(desktop.frame().ActionsFor(FrameCommand::kPrintSetup).front()->isEnabled());
}

// Built without Start, so no recording handler replaces kViewSchedule and the real browser opens.
// Asking twice must leave a single browser. The Scripting button of a new Run Program editor must
// be enabled and open the script list.
TEST_F(DesktopProgramTest, ViewScheduleOpensTheBrowserOnceAndItsEditorOpensTheScriptList) {
  AddTask(/*confirm=*/false, "Run Program");
  DesktopSetup setup;
  setup.paths = paths_;
  setup.shell = &shell_;
  setup.clock = &clock_;
  setup.dialogs = &dialogs_;
  setup.watch_stop_signals = false;
  program_ = std::make_unique<DesktopProgram>(std::move(setup));
  ASSERT_TRUE(program_->Open().ok());
  program_->frame().ActionsFor(FrameCommand::kViewSchedule).front()->trigger();
  QWidget* browser = OpenWindow("BrowseSchedule");
  ASSERT_NE(browser, nullptr);
  program_->frame().ActionsFor(FrameCommand::kViewSchedule).front()->trigger();
  int browsers = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("BrowseSchedule") && w->isVisible()) ++browsers;
  EXPECT_EQ(browsers, 1) << "asked again, the open browser comes to the front";

  // A new task from the menu, then its script list from "&Scripting".
  program_->frame().ActionsFor(FrameCommand::kAddProgram).front()->trigger();
  QWidget* editor = OpenWindow("UpdateSchedule");
  ASSERT_NE(editor, nullptr);
  auto* scripting = editor->findChild<QPushButton*>(QStringLiteral("Scripting"));
  ASSERT_NE(scripting, nullptr);
  EXPECT_TRUE(scripting->isEnabled());
  scripting->click();
  QWidget* scripts = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("BrowseScripting") && w->isVisible()) scripts = w;
  ASSERT_NE(scripts, nullptr);
  EXPECT_EQ(scripts->windowTitle(), QStringLiteral("Scripting"));
}

// MonitorWindows is first off, then on. Clicking the About picture must open the window-title list
// only when it is on. Both windows are closed each round, so the next round finds fresh ones.
TEST_F(DesktopProgramTest, AboutPictureOpensTheWindowTitlesOnlyWhileWindowsAreMonitored) {
  DesktopProgram& desktop = Start(dialogs_);
  for (const bool monitored : {false, true}) {
    SCOPED_TRACE(monitored);
    desktop.program().settings().Set<MonitorWindows>(monitored ? "Yes" : "");
    desktop.frame().ActionsFor(FrameCommand::kAbout).front()->trigger();
    QWidget* about = OpenWindow("AboutBox");
    ASSERT_NE(about, nullptr);
    QWidget* picture = about->findChild<QWidget*>(QStringLiteral("AboutPicture"));
    ASSERT_NE(picture, nullptr);
    QTest::mouseClick(picture, Qt::LeftButton);
    QWidget* lookup = OpenWindow("BrowseWindowLookup");
    EXPECT_EQ(lookup != nullptr, monitored);
    if (lookup) lookup->close();
    about->close();
    QApplication::processEvents();
  }
}

// A bare schedule row with ID 7 and every other field left at its default is written before start,
// next to the full task 1. After Start, reading by KeyID must give only 1.
TEST_F(DesktopProgramTest, StartUpRemovesNewTasksWhoseEditorNeverClosed) {
  {
    std::unique_ptr<Store> store;
    FakeDialogs dialogs;
    ASSERT_TRUE(OpenProgramStore(paths_.data_folder, {TableId::kSchedule}, dialogs, &store).ok());
    Table<Schedule> table(store->Main());
    table.rec.ID = 7;   // reserved by an editor, then the program was killed
    ASSERT_TRUE(table.Add().ok());
  }
  AddTask(/*confirm=*/false);
  DesktopProgram& desktop = Start(dialogs_);
  std::vector<std::int32_t> ids;
  Table<Schedule> table(desktop.program().db());
  table.SetFirst(Schedule::KeyID);
  while (table.Next().ok()) ids.push_back(table.rec.ID);
  EXPECT_THAT(ids, ElementsAre(1));
}

// The clipboard is cleared first so leftover text is not saved. The first entry carries the
// x-kde-passwordManagerHint marker and must be skipped; the plain text set afterwards must be the
// only row saved. Several ticks after each change give the monitor time to see it.
TEST_F(DesktopProgramTest, ClipboardChangesAreSavedExceptSecrets) {
  StoreSettings([](Settings& s) { s.Set<MonitorClipboard>(true); });
  QGuiApplication::clipboard()->clear();
  DesktopProgram& desktop = Start(dialogs_);
  auto secret = new QMimeData;
  secret->setText(QStringLiteral("correct horse battery"));
  secret->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
  // The clipboard takes ownership of the QMimeData, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(secret);
  for (int i = 0; i < 4; ++i) desktop.RunTick();
  QGuiApplication::clipboard()->setText(QStringLiteral("Meeting at noon"));
  for (int i = 0; i < 3; ++i) desktop.RunTick();
  std::vector<std::string> saved;
  Table<Clipboard> table(desktop.program().db());
  table.SetFirst(Clipboard::KeyClipDate);
  while (table.Next().ok()) saved.push_back(table.rec.ClipContents);
  EXPECT_THAT(saved, ElementsAre("Meeting at noon"));
}

}  // namespace
}  // namespace vtsk
