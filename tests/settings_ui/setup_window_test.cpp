/*
 * Drives the Qt setup window with real key and mouse events against a store in a temporary folder.
 * Dialogs are fakes that record what was shown and play back queued replies. Each test calls Open,
 * which loads settings from the Configuration table and shows the window. The test then reads back
 * the live settings, the values reported through the callback, the table rows via Rows, and the
 * recorded place calls.
 */
#include "settings/ui/setup_window.h"

#include <map>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "settings/ui/date_format_choices.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/temp_folder.h"
#include "tests/widget_names.h"
#include "tests/widget_screenshots.h"

namespace vtsk {
namespace {

class SetupWindowTest : public testing::Test {
 protected:
  // The five tables are opened before ConfigStore is built on the main store. An ASSERT failure
  // here stops the test before any window opens.
  void SetUp() override {
    store_ = Store::Create(folder_.path());
    ASSERT_NE(store_, nullptr);
    for (TableId id : {TableId::kConfiguration, TableId::kSchedule, TableId::kScripting,
                       TableId::kLink, TableId::kTodo}) {
      ASSERT_TRUE(OpenTable(*store_, id, {}, dialogs_, terminator_).ok());
    }
    config_ = std::make_unique<ConfigStore>(store_->Main(), dialogs_, paths_);
  }

  // Closing every top-level window and then waiting zero milliseconds lets the queued close events
  // run inside this test, so no window is left for the next one.
  void TearDown() override {
    test_support::SaveScreenshots();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QTest::qWait(0);
  }

  // Loads the settings from the table and opens the window on them.
  SetupWindow* Open() {
    // Settings are reloaded from the table on each Open. The window receives these live settings,
    // a callback that records every reported Settings, and place callbacks that record
    // "restore"/"save" with the window name. DateLocale::Classic keeps the date samples fixed.
    LoadSettings(*config_, {}, &settings_);
    auto* window = new SetupWindow({*config_,
                                    settings_,
                                    {},
                                    {store_->Main(), queue_, paths_},
                                    dialogs_,
                                    [this](const Settings& s) { reported_.push_back(s); },
                                    [this](QWidget&, std::string_view name) {
                                      places_.push_back("restore " + std::string(name));
                                    },
                                    [this](const QWidget&, std::string_view name) {
                                      places_.push_back("save " + std::string(name));
                                    },
                                    DateLocale::Classic()});
    window->open();
    return window;
  }

  // Looks a widget up by object name. A missing widget is reported as a failure but nullptr is
  // still returned, so a caller that goes on to use the result should ASSERT on it first.
  template <typename W>
  static W* Find(QWidget* window, std::string_view name) {
    W* found = window->findChild<W*>(QString::fromUtf8(name.data(), name.size()));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static void Toggle(QWidget* window, std::string_view name) {
    // Space flips a focused checkbox just as a user would, so the window's own change handling
    // runs.
    QTest::keyClick(Find<QCheckBox>(window, name), Qt::Key_Space);
  }
  static void Type(QWidget* window, std::string_view name, const char* text) {
    auto* spin = Find<QSpinBox>(window, name);
    // Ctrl+A selects the current text, so typing "45" replaces the value instead of being appended
    // to it.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, text);
  }
  static void Press(QWidget* window, const char* name) {
    QTest::mouseClick(Find<QPushButton>(window, name), Qt::LeftButton);
  }

  // Walks the Configuration table in DataType key order and maps each DataType to its DataValue,
  // so a key that was never written is simply absent.
  std::map<std::string, std::string> Rows() {
    std::map<std::string, std::string> rows;
    Table<Configuration> table(store_->Main());
    table.SetFirst(Configuration::KeyDataType);
    while (table.Next().ok()) rows[table.rec.DataType] = table.rec.DataValue;
    return rows;
  }

  test_support::TempFolder folder_;
  Paths paths_{folder_ / "data", folder_ / "config"};
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<ConfigStore> config_;
  ScriptQueue queue_;
  Settings settings_;
  std::vector<Settings> reported_;
  std::vector<std::string> places_;
};

// Ten formats are offered in a fixed order. The stored "d3" selects "OCT 31,1959", and the
// tooltips of the first and last entries name short and long date.
TEST_F(SetupWindowTest, HasItsTitlePagesAndTheTenDateFormatsInOrder) {
  SetupWindow* w = Open();
  EXPECT_EQ(w->windowTitle(), "Vantaskel Setup (Preferences)");
  auto* pages = Find<QTabWidget>(w, "Pages");
  ASSERT_NE(pages, nullptr);
  QStringList captions;
  for (int i = 0; i < pages->count(); ++i) captions << pages->tabText(i);
  EXPECT_EQ(captions, (QStringList{"Start Up", "General", "History", "Scripting", "Housekeeping"}));
  EXPECT_EQ(Find<QCheckBox>(w, "StartUpActive")->text(), "Scheduler active");

  auto* formats = Find<QComboBox>(w, "DateFormat");
  ASSERT_EQ(formats->count(), 10);
  const QStringList expected{"Windows Default", "October 31, 1959", "OCT 31,1959", "10/31/59",
                             "10/31/1959",      "31 OCT 59",        "31 OCT 1959", "31/10/59",
                             "31/10/1959",      "Windows Default 2"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(formats->itemText(i), expected[i]);
  EXPECT_EQ(formats->currentText(), "OCT 31,1959");  // the stored "d3"
  EXPECT_TRUE(formats->itemData(0, Qt::ToolTipRole).toString().contains("short date"));
  EXPECT_TRUE(formats->itemData(0, Qt::ToolTipRole).toString().contains("10/31/59"));
  EXPECT_TRUE(formats->itemData(9, Qt::ToolTipRole).toString().contains("long date"));
}

TEST_F(SetupWindowTest, EveryInputHasAName) {
  EXPECT_EQ(test_support::BadlyNamedInputs(*Open()), std::vector<std::string>{});
}

struct RangeCase {
  const char* name;
  int min, max;
};

// Each spin box's minimum and maximum are checked against the limits listed here.
TEST_F(SetupWindowTest, EveryNumberKeepsItsRange) {
  SetupWindow* w = Open();
  for (const RangeCase& c :
       {RangeCase{"MaxClipboardEntries", 0, 999999}, RangeCase{"RepeatAlarmInterval", 0, 3600},
        RangeCase{"ScriptingDelay", 50, 250}, RangeCase{"BurstSize", 1, 10},
        RangeCase{"HistoryExpires", 0, 99999}}) {
    auto* spin = Find<QSpinBox>(w, c.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->minimum(), c.min) << c.name;
    EXPECT_EQ(spin->maximum(), c.max) << c.name;
  }
}

// Flags and RepeatAlarmInterval reach the live settings and the callback as soon as they are
// edited. Cancel puts back the loaded values and reports them, writes no row and shows no dialog.
// The window then closes within two seconds, having restored and saved its place once each.
TEST_F(SetupWindowTest, ChangesReachTheLiveSettingsAtOnceAndCancelRestoresThem) {
  SetupWindow* w = Open();
  const Settings loaded = settings_;
  Toggle(w, "LogEvents");
  Toggle(w, "StartUpSchedule");
  Toggle(w, "StartUpActive");
  Type(w, "RepeatAlarmInterval", "45");
  ASSERT_FALSE(reported_.empty());
  EXPECT_TRUE(reported_.back().Get<LogEvents>());
  EXPECT_FALSE(reported_.back().Get<StartUpActive>());
  EXPECT_EQ(settings_.Get<RepeatAlarmInterval>(), 45);

  Press(w, "Cancel");
  EXPECT_EQ(settings_, loaded);
  EXPECT_EQ(reported_.back(), loaded);
  EXPECT_EQ(Rows().count("LogEvents"), 0u);  // nothing was written
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::topLevelWidgets().isEmpty(); }, 2000));
  EXPECT_EQ(places_, (std::vector<std::string>{"restore Setup", "save Setup"}));
}

// ScriptingDelay changes only on OK. RepeatAlarmInterval 3 is saved as 5. StartUpSchedule is
// toggled from true to false, so "1" is stored.
TEST_F(SetupWindowTest, OkStoresEveryKeyWithTheSavingRules) {
  SetupWindow* w = Open();
  Toggle(w, "StartUpSchedule");
  Toggle(w, "MonitorClipboard");
  Type(w, "RepeatAlarmInterval", "3");
  Type(w, "ScriptingDelay", "120");
  EXPECT_EQ(settings_.Get<ScriptingDelay>(), 50);  // taken over on OK only
  Press(w, "OK");

  const std::map<std::string, std::string> rows = Rows();
  EXPECT_EQ(rows.at("StartUpSchedule"), "1");  // the table holds 1 minus the flag
  EXPECT_EQ(rows.at("StartUpActive"), "0");
  EXPECT_EQ(rows.at("MonitorClipboard"), "1");
  EXPECT_EQ(rows.at("RepeatAlarmInterval"), "5");
  EXPECT_EQ(rows.at("ScriptingDelay"), "120");
  EXPECT_EQ(rows.at("BurstSize"), "7");
  EXPECT_EQ(rows.at("DateFormat"), "d3");
  EXPECT_EQ(settings_.Get<ScriptingDelay>(), 120);
  EXPECT_EQ(reported_.back(), settings_);
  EXPECT_TRUE(dialogs_.shown.empty());  // the date format did not change
  EXPECT_EQ(places_, (std::vector<std::string>{"restore Setup", "save Setup"}));
}

TEST_F(SetupWindowTest, AChangedDateFormatIsStoredAndToldOnce) {
  SetupWindow* w = Open();
  // One step down from "OK" leads to "10/31/59", which is saved as "d1".
  QTest::keyClick(Find<QComboBox>(w, "DateFormat"), Qt::Key_Down);  // "10/31/59"
  EXPECT_EQ(settings_.Get<DateFormat>(), "d3");                     // taken over on OK only
  Press(w, "OK");

  // Changing the date format shows exactly one Information message on OK.
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Information");
  EXPECT_EQ(dialogs_.shown[0].text, kDateFormatChangedMessage);
  EXPECT_EQ(Rows().at("DateFormat"), "d1");
  EXPECT_EQ(settings_.Get<DateFormat>(), "d1");
}

// Replies are used in the order the questions are asked. After No the row is kept. After Yes the
// list is cleared and a notice follows, making three dialogs in total, and the later Cancel does
// not bring the row back.
TEST_F(SetupWindowTest, HousekeepingActsOnYesOnlyAndStaysDoneAfterCancel) {
  Table<Todo> todos(store_->Main());
  todos.rec.ToDo = "Buy milk";
  ASSERT_TRUE(todos.Add().ok());
  SetupWindow* w = Open();
  ASSERT_EQ(Find<QPushButton>(w, "ClearToDoList")->text(), "Clear To Do list");

  dialogs_.replies = {kButtonNo};
  Press(w, "ClearToDoList");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Clear To Do list?");
  todos.SetFirst(Todo::KeyToDo);
  EXPECT_TRUE(todos.Next().ok());

  dialogs_.replies = {kButtonYes};
  Press(w, "ClearToDoList");
  Press(w, "Cancel");
  ASSERT_EQ(dialogs_.shown.size(), 3u);
  EXPECT_EQ(dialogs_.shown[2].text, "To Do list removed.");
  todos.SetFirst(Todo::KeyToDo);
  EXPECT_FALSE(todos.Next().ok());
}

}  // namespace
}  // namespace vtsk
