/*
 * Tests the Calendar date-picker dialog by pressing its named controls: day buttons "Day0" onward,
 * month and year steppers, typed Month and Year entries, and Close. The helpers read which day
 * buttons can be pressed and map a date back to its button. The tests check that only days fitting
 * the task's rule can be picked, that "None" mode enables the whole month, that a past day needs
 * confirming, that Close returns the start date, that stepping wraps between 1801 and 2099, and
 * that typed values are checked.
 */
#include "tasks/ui/calendar_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "tests/tasks_ui/editor_fixture.h"

namespace vtsk {
namespace {

class CalendarTest : public EditorTest {
 protected:
  Calendar* Open(const Schedule& task, Date start, const std::string& mode = "") {
    // WA_DeleteOnClose deletes the dialog once it closes, and the QPointer then reads null, as the
    // past-day test checks.
    calendar_ = new Calendar(task, start, "", mode, context_);
    calendar_->setAttribute(Qt::WA_DeleteOnClose);
    calendar_->show();
    return calendar_;
  }
  // The days whose buttons can be pressed on the page shown.
  std::vector<Date> Pressable() {
    std::vector<Date> days;
    // A day counts only when its button is both shown and enabled. Its date comes from
    // Page().buttons at the same index.
    for (int i = 0; i < kCalendarButtons; ++i) {
      auto* button = Find<QPushButton>(calendar_, QString("Day%1").arg(i).toUtf8().constData());
      if (!button->isHidden() && button->isEnabled()) days.push_back(calendar_->Page().buttons[i].date);
    }
    return days;
  }
  void Press(Date date) { Click(calendar_, QString("Day%1").arg(ButtonIndex(date)).toUtf8()); }
  QString Entry(const char* name) { return Find<QLineEdit>(calendar_, name)->text(); }

  QPointer<Calendar> calendar_;
};

TEST_F(CalendarTest, OnlyMondaysOfAMondayTaskCanBePickedInEveryMonth) {
  Open(MondayTask(1), MakeDate(3, 4, 2024));
  EXPECT_EQ(calendar_->windowTitle(), "Select Date");
  EXPECT_EQ(Find<QLabel>(calendar_, "ScheduleType")->text(), "Day of Week");
  // March 2024 has four Mondays (4, 11, 18, 25) and April has five (1, 8, 15, 22, 29). The loop
  // steps forward one month after each check.
  for (std::size_t mondays : {4u, 5u}) {   // March, then April 2024
    const std::vector<Date> days = Pressable();
    EXPECT_EQ(days.size(), mondays);
    for (Date day : days) EXPECT_EQ(Weekday(day), 1);
    Click(calendar_, "MonthNext");
  }
}

TEST_F(CalendarTest, NoneModeEnablesEveryDayAndHidesTheButtonsOutsideTheMonth) {
  Open(MondayTask(1), MakeDate(2, 10, 2024), "None");
  // None mode enables all 29 days of February 2024, a leap year.
  EXPECT_EQ(Pressable().size(), 29u);   // February 2024
  // 1 February 2024 is a Thursday: the four buttons before it are hidden.
  EXPECT_TRUE(Find<QPushButton>(calendar_, "Day3")->isHidden());
  // Thursday's button is Day4, so the grid's first column is Sunday.
  EXPECT_FALSE(Find<QPushButton>(calendar_, "Day4")->isHidden());
}

TEST_F(CalendarTest, PastDayIsTakenOnlyAfterConfirming) {
  Open(MondayTask(1), MakeDate(3, 4, 2024));
  Click(calendar_, "MonthPrevious");
  const Date past_monday = MakeDate(2, 26, 2024);
  // The first press gets No and the dialog stays open; the second gets Yes and the date is
  // accepted.
  dialogs_.replies = {kButtonNo, kButtonYes};
  Press(past_monday);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Confirm");
  EXPECT_EQ(dialogs_.shown[0].text,
            "You have selected a date earlier than today.  Do you wish to use this date?");
  EXPECT_EQ(dialogs_.shown[0].default_button, kButtonNo);
  ASSERT_FALSE(calendar_.isNull());
  EXPECT_TRUE(calendar_->isVisible());

  // A plain pointer is kept because calendar_ reads null once the closed dialog is deleted. The
  // finished handler reads Chosen() while the object still exists.
  Calendar* calendar = calendar_;
  int result = -1;
  Date chosen = 0;
  QObject::connect(calendar, &QDialog::finished, [&](int r) {
    result = r;
    chosen = calendar->Chosen();
  });
  Press(past_monday);
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(chosen, past_monday);
}

TEST_F(CalendarTest, CloseGivesBackTheStartDate) {
  // A start date of 0 comes back unchanged even after paging to another month.
  Open(MondayTask(1), 0);
  Calendar* calendar = calendar_;
  Date chosen = -1;
  QObject::connect(calendar, &QDialog::finished, [&] { chosen = calendar->Chosen(); });
  Click(calendar_, "MonthNext");
  Click(calendar_, "Close");
  EXPECT_EQ(chosen, 0);
}

TEST_F(CalendarTest, MonthAndYearSteppingWrapAtBothEnds) {
  Open(MondayTask(1), MakeDate(12, 6, 2099));
  // One month past December 2099 wraps to January 1801, and one month back returns to December
  // 2099.
  Click(calendar_, "MonthNext");
  EXPECT_EQ(calendar_->Page().month, (MonthOfYear{1, 1801}));
  Click(calendar_, "MonthPrevious");
  EXPECT_EQ(calendar_->Page().month, (MonthOfYear{12, 2099}));
  // Year stepping keeps the month and wraps the year the same way.
  Click(calendar_, "YearNext");
  EXPECT_EQ(calendar_->Page().month, (MonthOfYear{12, 1801}));
  EXPECT_EQ(Entry("Year"), "1801");
  Click(calendar_, "YearPrevious");
  EXPECT_EQ(calendar_->Page().month, (MonthOfYear{12, 2099}));
}

TEST_F(CalendarTest, TypedMonthAndYearAreCheckedBeforeTheGridMoves) {
  Open(MondayTask(1), MakeDate(3, 4, 2024));
  // Type ends with Return, which makes the entry be checked. The rejected 13 leaves the page on
  // March 2024.
  Type(calendar_, "Month", "13");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Month should be between 1 to 12");
  EXPECT_EQ(dialogs_.shown[0].caption, "Error Message");
  EXPECT_EQ(calendar_->Page().month, (MonthOfYear{3, 2024}));
  Type(calendar_, "Year", "2100");
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[1].text, "Year should be between 1801 to 2099");
  Type(calendar_, "Month", "7");
  Type(calendar_, "Year", "2030");
  EXPECT_EQ(calendar_->Page().month, (MonthOfYear{7, 2030}));
  // Saves a picture of the dialog; the result of the save is not checked.
  calendar_->grab().save("/tmp/vtsk-calendar.png");
}

}  // namespace
}  // namespace vtsk
