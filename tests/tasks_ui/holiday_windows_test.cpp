/*
 * Tests the holiday list and its add/change form by triggering the list's named actions, filling
 * the form's entries and pressing OK. AllHolidays reads Holidays rows in date order to check what
 * was written. One test checks that a holiday is written only once it has a date. The other checks
 * that adding a holiday on a task's day, and then moving it off that day, sets and then clears the
 * task's SkipNextTime.
 */
#include "personal/ui/holiday_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "shell/form/form_window.h"
#include "shell/list/browse_window.h"
#include "tests/tasks_ui/editor_fixture.h"

namespace vtsk {
namespace {

class HolidayWindowsTest : public EditorTest {
 protected:
  std::vector<Holidays> AllHolidays() {
    std::vector<Holidays> rows;
    Table<Holidays> table(db());
    table.SetFirst(Holidays::KeyHolidayDate);
    while (table.Next().ok()) rows.push_back(table.rec);
    return rows;
  }
  FormWindow* Insert() {
    // Each call opens a new list window, and list_ points to the latest one.
    list_ = BrowseHolidays(*store_, form_, clock_);
    QAction* insert = list_->findChild<QAction*>("InsertAction");
    if (insert == nullptr) return nullptr;
    insert->trigger();
    // Lets queued events run so the form opened by the action exists before OpenForm is asked for
    // it.
    QTest::qWait(0);
    return list_->OpenForm();
  }
  QPointer<BrowseWindow> list_;
};

TEST_F(HolidayWindowsTest, HolidayIsWrittenOnlyWithADate) {
  FormWindow* form = Insert();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(list_->windowTitle(), "Browse Holidays");
  EXPECT_EQ(form->windowTitle(), "Adding a Holiday");
  Find<QLineEdit>(form, "Holiday")->setText("Midsummer");
  QTest::mouseClick(Find<QPushButton>(form, "OK"), Qt::LeftButton);
  QTest::qWait(0);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  // Without a date, OK shows an error that names the HOL:HolidayDate field, and no row is written.
  EXPECT_NE(dialogs_.shown[0].text.find("HOL:HolidayDate"), std::string::npos)
      << dialogs_.shown[0].text;
  EXPECT_TRUE(AllHolidays().empty());

  Find<QLineEdit>(form, "HolidayDate")
      ->setText(QString::fromStdString(FormatDatePicture(MakeDate(6, 21, 2024), 3, form_.date_locale)));
  Find<QCheckBox>(form, "Annual")->setChecked(true);
  QTest::mouseClick(Find<QPushButton>(form, "OK"), Qt::LeftButton);
  QTest::qWait(0);
  // The count is still one, so the second OK, now with a date, showed no new message.
  EXPECT_EQ(dialogs_.shown.size(), 1u);
  const std::vector<Holidays> rows = AllHolidays();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].HolidayDate, MakeDate(6, 21, 2024));
  EXPECT_EQ(rows[0].Holiday, "Midsummer");
  EXPECT_TRUE(rows[0].Annual);
  // Column 1 of the list shows the holiday's name.
  EXPECT_EQ(list_->model().data(list_->model().index(0, 1)).toString(), "Midsummer");
  list_->grab().save("/tmp/vtsk-holidays.png");
}

TEST_F(HolidayWindowsTest, TasksThatSkipHolidaysFollowAHolidayAddedAndMoved) {
  Schedule task = MondayTask(1);
  task.ExceptHolidays = true;
  // This is the value the exceptions window stores for its "Skip (to Next Valid Day)" choice.
  task.ShiftType = "Skip (to Next Valid";
  Add(task);
  const auto date_text = [this](Date date) {
    return QString::fromStdString(FormatDatePicture(date, 3, form_.date_locale));
  };
  FormWindow* form = Insert();
  ASSERT_NE(form, nullptr);
  // The holiday falls on 4 March, the Monday the task runs next.
  Find<QLineEdit>(form, "HolidayDate")->setText(date_text(task.Date));
  Find<QLineEdit>(form, "Holiday")->setText("Closed");
  QTest::mouseClick(Find<QPushButton>(form, "OK"), Qt::LeftButton);
  QTest::qWait(0);
  ASSERT_EQ(AllHolidays().size(), 1u);
  EXPECT_TRUE(AllTasks()[0].SkipNextTime) << "the task's day became a holiday";

  // The change action works on the current row, so row 0 is selected first.
  list_->view().setCurrentIndex(list_->model().index(0, 0));
  QAction* edit = list_->findChild<QAction*>("ChangeAction");
  ASSERT_NE(edit, nullptr);
  edit->trigger();
  QTest::qWait(0);
  form = list_->OpenForm();
  ASSERT_NE(form, nullptr);
  // One day later, 5 March, is a Tuesday and no longer the task's day.
  Find<QLineEdit>(form, "HolidayDate")->setText(date_text(task.Date + 1));
  QTest::mouseClick(Find<QPushButton>(form, "OK"), Qt::LeftButton);
  QTest::qWait(0);
  ASSERT_EQ(AllHolidays().size(), 1u);
  EXPECT_EQ(AllHolidays()[0].HolidayDate, task.Date + 1);
  EXPECT_FALSE(AllTasks()[0].SkipNextTime) << "the holiday moved off the task's day";
  EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
}  // namespace vtsk
