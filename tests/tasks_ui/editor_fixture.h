/*
 * Sets up editor-window tests over a real Store in a private temporary folder with six tables
 * open, including Categories. It adds looping dialogs, fake file dialogs, sound and clock, and an
 * EditorContext built over them. Members start in the order they are declared, so folder_ exists
 * before store_, and store_, form_ and the fakes exist before context_. The static Find, Click and
 * Type helpers drive widgets by object name the way a user would. TearDown closes and deletes
 * every top-level window so none outlives the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_file_dialogs.h"
#include "platform/fake/fake_sound.h"
#include "store/categories.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"
#include "tasks/ui/editor_context.h"
#include "tests/shell/looping_dialogs.h"
#include "tests/schedule_rows.h"
#include "tests/temp_folder.h"

namespace vtsk {

// Same time encoding as the task tests: 10:00 is 10 * kOneHour + 1.
inline Time HM(int hours, int minutes) { return hours * kOneHour + minutes * kOneMinute + 1; }

// A real store in a private folder, fakes for the world, the clock at Friday
// 1 March 2024, 09:00, and the editor's context over them.
class EditorTest : public testing::Test {
 protected:
  void SetUp() override {
    // The store is already built by its member initializer; SetUp only opens the tables, and stops
    // at the first failure.
    for (TableId id : {TableId::kSchedule, TableId::kHolidays, TableId::kScripting,
                       TableId::kLink, TableId::kTagFile, TableId::kCategories}) {
      ASSERT_TRUE(OpenTable(*store_, id, {}, open_dialogs_, terminator_).ok());
    }
  }

  void TearDown() override {
    // Closing, then letting events run, then sending DeferredDelete makes WA_DeleteOnClose windows
    // really be deleted before the fixture's members are destroyed.
    for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  Database& db() { return store_->Main(); }

  std::int64_t Add(const Schedule& task) {
    Table<Schedule> table(db());
    table.rec = task;
    EXPECT_TRUE(table.Add().ok());
    return table.Pointer();
  }
  std::vector<Schedule> AllTasks() { return test_support::AllTaskRows(db()); }

  // Runs only on Mondays. 4 March 2024 is a Monday and falls after the fake today of 1 March.
  static Schedule MondayTask(std::int32_t id) {
    Schedule task;
    task.ID = id;
    task.TaskType = "Display Message";
    task.Description = "Team meeting";
    task.ScheduleType = "Day of Week";
    task.Monday = true;
    task.Date = MakeDate(3, 4, 2024);
    task.Time = HM(10, 0);
    task.Every = 1;
    task.EveryType = "hour(s)";
    return task;
  }

  template <class W = QWidget>
  static W* Find(QWidget* window, const char* name) {
    W* found = window->findChild<W*>(name);
    // Reports a missing widget with EXPECT and returns null, so callers that go on must check for
    // null.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  static void Click(QWidget* window, const char* name) {
    auto* button = Find<QAbstractButton>(window, name);
    ASSERT_NE(button, nullptr);
    // A click on a disabled button would do nothing, so the test fails here instead.
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
  }
  // Types into an entry as a user does and leaves it with Enter.
  static void Type(QWidget* window, const char* name, const QString& text) {
    auto* edit = Find<QLineEdit>(window, name);
    ASSERT_NE(edit, nullptr);
    // Select-all and Delete clear the entry first, so the text replaces what was there; Return
    // then commits it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  test_support::TempFolder folder_;
  FakeDialogs open_dialogs_;
  FakeTerminator terminator_;
  std::unique_ptr<Store> store_ = Store::Create(folder_.path());
  test_support::LoopingDialogs dialogs_;
  FormContext form_{dialogs_, folder_ / "POSITION.INI"};
  FakeFileDialogs files_;
  FakeSound sound_;
  FakeClock clock_{MakeDate(3, 1, 2024), HM(9, 0)};
  std::string last_sound_file_;
  // The last two lambdas let the editor read and set last_sound_file_, which tests preset and
  // inspect.
  EditorContext context_{*store_, form_, files_, sound_, clock_, {},
                         [this] { return last_sound_file_; },
                         [this](const std::string& file) { last_sound_file_ = file; }};
};

}  // namespace vtsk
