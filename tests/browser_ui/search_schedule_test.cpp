/*
 * Drives the search window through Qt Test as a user would: typing criteria, choosing match types
 * and limits, starting the search and answering the choice dialog. SetUp opens every table the
 * window needs in a fresh store, then adds four once-only tasks on 1 March 2024 and five and ten
 * days later. Results are read back through TaskMarks for selections and through the Schedule
 * table for edits. The window reports that it has finished through the response callback, which
 * appends to responses_, so each case waits on that list before checking the store. Message boxes
 * go to FakeDialogs, whose queued replies answer them.
 */
#include "tasks/browser_ui/search_schedule.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include "engine/calendar.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "store/open_table.h"
#include "store/table.h"
#include "tasks/task_marks.h"
#include "tests/temp_folder.h"
#include "tests/widget_screenshots.h"

namespace vtsk {
namespace {

// The result is one more than the plain sum, e.g. HM(8, 0) is 8 * kOneHour + 1; it has to match
// how the window and store expect times.
Time HM(int hours, int minutes) { return hours * kOneHour + minutes * kOneMinute + 1; }

class SearchScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each table is opened before any row is added; the assertion stops SetUp at the first table
    // that fails to open.
    for (TableId id : {TableId::kSchedule, TableId::kHolidays, TableId::kScripting,
                       TableId::kLink, TableId::kTagFile, TableId::kCategories})
      ASSERT_TRUE(OpenTable(*store_, id, {}, dialogs_, terminator_).ok());
    // The descriptions are chosen for the cases: 1 and 2 begin with "backup" in different case, 3
    // has it only in the middle, and 3 and 4 begin with "w" and share the latest date.
    Add(1, "Backup disks", Today(), HM(8, 0));
    Add(2, "BACKUP mail", Today() + 5, HM(9, 0));
    Add(3, "Weekly backup", Today() + 10, HM(10, 0));
    Add(4, "Water plants", Today() + 10, HM(11, 0));
  }

  void TearDown() override {
    test_support::SaveScreenshots();
    // Every top-level window is closed, dialogs included; window_ is a QPointer, so it is null if
    // the window was already deleted.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    if (window_) window_->close();
    // Running the event loop and then the deferred deletions makes windows scheduled with
    // deleteLater go away before the next case starts.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  Date Today() const { return MakeDate(3, 1, 2024); }

  void Add(std::int32_t id, std::string description, Date date, Time time) {
    // Every row is a once-only Run Program task with the command "prog", so only description and
    // date tell the rows apart.
    Table<Schedule> table(store_->Main());
    table.rec.ID = id;
    table.rec.Description = std::move(description);
    table.rec.TaskType = "Run Program";
    table.rec.Command = "prog";
    table.rec.ScheduleType = "Once";
    table.rec.Date = date;
    table.rec.Time = time;
    ASSERT_TRUE(table.Add().ok());
  }

  SearchSchedule* Open() {
    // Each response the window reports is appended to responses_, which the cases poll to know the
    // window is done.
    window_ = OpenSearchSchedule(*store_, context_, clock_, 0,
                                 [this](int response) { responses_.push_back(response); },
                                 nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
    return window_;
  }

  QLineEdit* Edit(SearchField field) { return qobject_cast<QLineEdit*>(window_->Input(field)); }
  void Type(SearchField field, const char* text) {
    QLineEdit* edit = Edit(field);
    edit->setFocus();
    QTest::keyClicks(edit, text);
    // The editingFinished signal is emitted by hand because focus never leaves the field, and the
    // window sets the field's match type when it receives that signal.
    emit edit->editingFinished();
  }
  QPushButton* Button(const char* name) { return window_->findChild<QPushButton*>(name); }
  // Answers the "What do you want to do?" window.
  void Choose(const char* choice) {
    QDialog* dialog = nullptr;
    // The choice dialog can appear only after events are processed, so this polls until it exists
    // and is visible; window_ is checked first because it may already be null.
    ASSERT_TRUE(QTest::qWaitFor([&] {
      dialog = window_ ? window_->findChild<QDialog*>("SearchChoice") : nullptr;
      return dialog != nullptr && dialog->isVisible();
    }));
    auto* button = dialog->findChild<QPushButton*>(choice);
    ASSERT_NE(button, nullptr) << choice;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Marks are read through a fresh TaskMarks over the tag and main tables, and the IDs are sorted
  // so comparisons do not depend on order.
  std::vector<std::int32_t> MarkedIds() {
    TaskMarks marks(store_->Tags(), store_->Main(), 0);
    std::vector<TaskMarks::Mark> marked;
    EXPECT_TRUE(marks.Marked(&marked).ok());
    std::vector<std::int32_t> ids;
    for (const auto& m : marked) ids.push_back(m.id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  test_support::TempFolder folder_;
  // Created after folder_ because members initialise in declaration order and the store lives in
  // that folder.
  std::unique_ptr<Store> store_ = Store::Create(folder_.path());
  FakeDialogs dialogs_;
  FakeTerminator terminator_;
  FormContext context_{dialogs_, folder_ / "POSITION.INI"};
  // The clock starts on the same day as Today().
  FakeClock clock_{MakeDate(3, 1, 2024), HM(9, 0)};
  QPointer<SearchSchedule> window_;
  std::vector<int> responses_;
};

TEST_F(SearchScheduleTest, TypedDescriptionBeginsWithAndSelectMarksEveryCaseButNotTheMiddle) {
  Open();
  EXPECT_EQ(window_->windowTitle(), "Enter Search Criteria");
  Type(SearchField::kDescription, "backup");
  // A typed description gets "begins with" by default, shown by the → marker.
  EXPECT_EQ(window_->MatchOf(SearchField::kDescription), MatchType::kBegins);
  EXPECT_EQ(window_->Marker(SearchField::kDescription)->text(), "→");
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  // Nothing is marked yet: no "&Unselect".
  QDialog* choice = window_->findChild<QDialog*>("SearchChoice");
  ASSERT_NE(choice, nullptr);
  // With no task marked, the choice dialog has no Unselect button.
  EXPECT_EQ(choice->findChild<QPushButton*>("Unselect"), nullptr);
  Choose("Select");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !responses_.empty(); }));
  EXPECT_EQ(responses_, std::vector<int>{-2});
  // Matching ignores case, so 1 and 2 are marked; 3 contains "backup" only in the middle and is
  // left out.
  EXPECT_EQ(MarkedIds(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(SearchScheduleTest, NoCriteriaIsRefused) {
  Open();
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "You must specify at least one search field!");
  EXPECT_EQ(window_->findChild<QDialog*>("SearchChoice"), nullptr);
  // SearchType also refuses when no field has been chosen.
  QTest::mouseClick(Button("SearchType"), Qt::LeftButton);
  EXPECT_EQ(dialogs_.shown.back().text, "You must select a data field first!");
}

TEST_F(SearchScheduleTest, DateRangeIncludesItsUpperLimitAndTwoCriteriaMustBothHold) {
  Open();
  window_->findChild<QTabWidget*>("SearchPages")->setCurrentIndex(1);   // "&When"
  Type(SearchField::kDate, FormatDate(Today() + 5, context_.date_format, context_.date_locale).c_str());
  QTest::mouseClick(Button("SearchType"), Qt::LeftButton);
  auto* dialog = window_->findChild<QDialog*>("MatchType");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Match Type for DATE Field");
  // The date dialog offers no Match9 button, while Match7 leads on to the upper-limit prompt.
  EXPECT_EQ(dialog->findChild<QRadioButton*>("Match9"), nullptr);   // no "begins with" for dates
  QTest::mouseClick(dialog->findChild<QRadioButton*>("Match7"), Qt::LeftButton);
  QTest::mouseClick(dialog->findChild<QPushButton*>("OK"), Qt::LeftButton);
  auto* upper = window_->findChild<QDialog*>("UpperLimit");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->windowTitle(), "Enter Upper Limit");
  QTest::keyClicks(upper->findChild<QLineEdit*>("UpperLimit"),
                   FormatDate(Today() + 10, context_.date_format, context_.date_locale).c_str());
  QTest::mouseClick(upper->findChild<QPushButton*>("OK"), Qt::LeftButton);
  // The ↔ marker shows that a range is now set on the date.
  EXPECT_EQ(window_->Marker(SearchField::kDate)->text(), "↔");
  test_support::SaveScreenshots();
  Type(SearchField::kDescription, "w");
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  Choose("Select");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !responses_.empty(); }));
  // The date range takes tasks 2, 3 and 4, the last at the upper limit itself; "w" as a prefix
  // then drops 2, so both criteria must hold.
  EXPECT_EQ(MarkedIds(), (std::vector<std::int32_t>{3, 4}));
}

TEST_F(SearchScheduleTest, CalendarButtonFillsTheDateAndGivesItEquals) {
  Open();
  auto* pick = window_->findChild<QPushButton*>("DatePick");
  ASSERT_NE(pick, nullptr);
  // Without a date picker handed to the window, the button starts disabled.
  EXPECT_FALSE(pick->isEnabled());   // no calendar handed in
  Date asked = -1;
  window_->SetDatePicker([&](QWidget*, Date start, std::function<void(Date)> done) {
    asked = start;
    done(Today() + 10);
  });
  window_->findChild<QTabWidget*>("SearchPages")->setCurrentIndex(1);
  QTest::mouseClick(pick, Qt::LeftButton);
  // The picker is called with start 0 because the date field is still empty.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Edit(SearchField::kDate)->text().toStdString(),
            FormatDate(Today() + 10, context_.date_format, context_.date_locale));
  // A date chosen from the picker gets "equals"; it matches the two tasks dated ten days on.
  EXPECT_EQ(window_->MatchOf(SearchField::kDate), MatchType::kEquals);
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  Choose("Select");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !responses_.empty(); }));
  EXPECT_EQ(MarkedIds(), (std::vector<std::int32_t>{3, 4}));
}

TEST_F(SearchScheduleTest, SelectWithOldMarksAnsweredNoAddsToThem) {
  {
    TaskMarks marks(store_->Tags(), store_->Main(), 0);
    ASSERT_TRUE(marks.Set(4, 4).ok());
  }
  Open();
  Type(SearchField::kDescription, "weekly");
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  ASSERT_NE(window_->findChild<QDialog*>("SearchChoice")->findChild<QPushButton*>("Unselect"),
            nullptr);
  // No answers "Clear old selections first?", so the new match is added to the old marks.
  dialogs_.replies = {kButtonNo};
  Choose("Select");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !responses_.empty(); }));
  EXPECT_EQ(dialogs_.shown[0].text, "Clear old selections first?");
  EXPECT_EQ(MarkedIds(), (std::vector<std::int32_t>{3, 4}));
}

TEST_F(SearchScheduleTest, EditStepsThroughMatchesAndEditThisSavesOnOk) {
  Open();
  Type(SearchField::kDescription, "backup");
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  Choose("Edit");
  // In edit mode the buttons are relabelled: SearchType edits the current match and BeginSearch
  // steps to the next one.
  EXPECT_EQ(Button("SearchType")->text(), "&Edit This");
  EXPECT_EQ(Button("BeginSearch")->text(), "&Find Next");
  EXPECT_EQ(Edit(SearchField::kDescription)->text(), "Backup disks");
  // Only fields used as criteria stay enabled until Edit This is pressed.
  EXPECT_FALSE(Edit(SearchField::kCommand)->isEnabled());   // not a criterion
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  // Find Next moves from task 1 to task 2, in the same order as the search.
  EXPECT_EQ(Edit(SearchField::kDescription)->text(), "BACKUP mail");
  QTest::mouseClick(Button("SearchType"), Qt::LeftButton);   // "&Edit This"
  ASSERT_TRUE(Edit(SearchField::kCommand)->isEnabled());
  Edit(SearchField::kCommand)->setText("mailbackup");
  QTest::mouseClick(Button("OK"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !responses_.empty(); }));
  Table<Schedule> table(store_->Main());
  table.rec.ID = 2;
  ASSERT_TRUE(table.Get(Schedule::KeyID).ok());
  EXPECT_EQ(table.rec.Command, "mailbackup");
  EXPECT_EQ(table.rec.Description, "BACKUP mail");
  // The save changes the command only, and the other fields come back unchanged.
  EXPECT_EQ(table.rec.Date, Today() + 5);
}

TEST_F(SearchScheduleTest, FindNextPastTheLastMatchSaysSoAndGivesTheCriteriaBack) {
  Open();
  Type(SearchField::kDescription, "water");
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  Choose("Edit");
  EXPECT_EQ(Edit(SearchField::kDescription)->text(), "Water plants");
  // "Water plants" is the only match, so Find Next has nothing further.
  QTest::mouseClick(Button("BeginSearch"), Qt::LeftButton);
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.shown.back().text, "There are no more matching records!");
  EXPECT_EQ(Button("BeginSearch")->text(), "&Begin Search");
  // Once the matches run out, the button goes back to Begin Search and the typed criterion returns
  // in place of the matched text.
  EXPECT_EQ(Edit(SearchField::kDescription)->text(), "water");
}

}  // namespace
}  // namespace vtsk
