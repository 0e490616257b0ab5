/*
 * Tests the reminder windows as QtReminders opens them: the ordinary ShowMessage window, and the
 * wider ShowMessageWithReplyPath window used when a reply folder is set. Buttons are clicked
 * through the fixture's Click. Results are read back from the store via All, from the recorded
 * dialogs and from the fake sound. RefuseInserts makes inserts into one table fail, to reach the
 * error paths.
 */
#include "shell/reminders/reminder_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "tests/shell/reminders/reminder_widget_fixture.h"
#include "tests/widget_names.h"

namespace vtsk {
namespace {

class ReminderWindowTest : public ReminderWidgetTest {
 protected:
  // With the fixture's default settings, Open shows the ordinary window; the result is null unless
  // exactly one such window is shown.
  QWidget* OpenOrdinary(Reminder reminder = MakeReminder()) {
    reminders_->Open(reminder);
    return OnlyShown("ShowMessage");
  }

  std::vector<Schedule> Tasks() { return All<Schedule>(Schedule::KeyID); }
  std::vector<Todo> Todos() { return All<Todo>(Todo::KeyToDo); }
};

TEST_F(ReminderWindowTest, ShowsTitleAndTextWithTheOrdinaryButtons) {
  // The window trims trailing spaces and turns \r\n into \n.
  QWidget* w = OpenOrdinary(MakeReminder("Call Bob   ", "Line one\r\nLine two   "));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->findChild<QLineEdit*>("Title")->text(), "Call Bob");
  auto* text = w->findChild<QPlainTextEdit*>("Message");
  EXPECT_EQ(text->toPlainText(), "Line one\nLine two");
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_EQ(text->toolTip(), "Message to display");
  EXPECT_EQ(w->findChild<QPushButton*>("Snooze")->text(), "&Snooze");
  EXPECT_EQ(w->findChild<QPushButton*>("AddToDo")->text(), "&Add to To Do List");
  EXPECT_EQ(w->findChild<QPushButton*>("Close")->text(), "Cl&ose");
  EXPECT_EQ(w->findChild<QPushButton*>("Reply"), nullptr);
}

TEST_F(ReminderWindowTest, EveryInputOfEachVariantHasAName) {
  Reminder reply = MakeReminder();
  reply.reply_folder = "/home/bob";
  reminders_->Open(MakeReminder());
  reminders_->Open(reply);
  for (const char* name : {"ShowMessage", "ShowMessageWithReplyPath"}) {
    QWidget* w = OnlyShown(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(test_support::BadlyNamedInputs(*w), std::vector<std::string>{}) << name;
  }
}

TEST_F(ReminderWindowTest, TheReplyWindowOffersToDoAndAReplyThatCannotBePressedYet) {
  Reminder reminder = MakeReminder();
  reminder.reply_folder = "/home/bob";
  reminders_->Open(reminder);
  QWidget* w = OnlyShown("ShowMessageWithReplyPath");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->findChild<QPushButton*>("AddToDo")->text(), "&To Do");
  auto* reply = w->findChild<QPushButton*>("Reply");
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->text(), "&Reply");
  EXPECT_FALSE(reply->isEnabled());
  // OpenOrdinary opens a window with a different object name, so OnlyShown still finds the single
  // ordinary one.
  EXPECT_GT(w->width(), OpenOrdinary()->width());
}

TEST_F(ReminderWindowTest, SnoozeAddsTheTaskForTenMinutesLaterAndCloses) {
  // The expected date is one day after this one, so 23:55 plus ten minutes rolls over to 00:05 on
  // the next day.
  clock_.Set(MakeDate(3, 1, 2024), HMS(23, 55, 0));
  QWidget* w = OpenOrdinary();
  ASSERT_NE(w, nullptr);
  Click(w, "Snooze");

  const std::vector<Schedule> tasks = Tasks();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].Category, "Snooze");
  EXPECT_EQ(tasks[0].Description, "Call Bob");
  EXPECT_EQ(tasks[0].Message, "About lunch");
  EXPECT_EQ(tasks[0].Date, MakeDate(3, 2, 2024));
  EXPECT_EQ(tasks[0].Time, HMS(0, 5, 0));
  // A successful snooze shows no box.
  EXPECT_TRUE(dialogs_.shown.empty());
  // The window closes only once the event loop runs, so the open count is polled.
  EXPECT_TRUE(QTest::qWaitFor([&] { return reminders_->OpenCount() == 0; }, 2000));
  EXPECT_TRUE(Shown("ShowMessage").empty());
}

TEST_F(ReminderWindowTest, AFailedSnoozeKeepsTheWindowOpenAndSaysWhyOnce) {
  QWidget* w = OpenOrdinary();
  ASSERT_NE(w, nullptr);
  // Inserts into Schedule fail from here on, with an error whose text contains "disk full".
  RefuseInserts("Schedule");
  Click(w, "Snooze");

  EXPECT_TRUE(Tasks().empty());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Record Insert Error");
  EXPECT_NE(dialogs_.shown[0].text.find("disk full"), std::string::npos) << dialogs_.shown[0].text;
  // Letting queued events run shows that the window was not closed later either.
  QTest::qWait(0);
  EXPECT_EQ(OnlyShown("ShowMessage"), w);
  EXPECT_EQ(reminders_->OpenCount(), 1);
}

TEST_F(ReminderWindowTest, AddToDoTwiceAddsTwoItemsAndSaysSavedEachTime) {
  QWidget* w = OpenOrdinary();
  ASSERT_NE(w, nullptr);
  Click(w, "AddToDo");
  Click(w, "AddToDo");

  const std::vector<Todo> todos = Todos();
  ASSERT_EQ(todos.size(), 2u);
  // The two items compare equal, so each click inserts the same content as a separate item.
  EXPECT_EQ(todos[0], todos[1]);
  EXPECT_EQ(todos[0].ToDo, "Call Bob");
  EXPECT_EQ(todos[0].Notes, "About lunch");
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[1].caption, "Saved");
  // The text keeps a bare \r between the heading and the title.
  EXPECT_EQ(dialogs_.shown[1].text, "Added to To Do List:\rCall Bob");
  EXPECT_EQ(OnlyShown("ShowMessage"), w);
}

TEST_F(ReminderWindowTest, AFailedAddToDoShowsTheErrorAndNotSaved) {
  QWidget* w = OpenOrdinary();
  ASSERT_NE(w, nullptr);
  RefuseInserts("Todo");
  Click(w, "AddToDo");

  EXPECT_TRUE(Todos().empty());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Record Insert Error");
  EXPECT_EQ(OnlyShown("ShowMessage"), w);
}

// played_after_70_seconds is the list of sound files expected after fourteen five-second clock
// steps.
struct AlarmCase {
  const char* label;
  int interval;
  const char* alarm_file;
  std::vector<std::string> played_after_70_seconds;
};

void PrintTo(const AlarmCase& c, std::ostream* os) { *os << c.label; }

class RepeatAlarmWindowTest : public ReminderWindowTest,
                              public testing::WithParamInterface<AlarmCase> {};

// The window's timer asks the clock each time it fires; the test lets the
// timer fire quickly and moves the fake clock by five seconds a step.
TEST_P(RepeatAlarmWindowTest, RepeatsTheAlarmEveryIntervalWhileOpen) {
  const AlarmCase& c = GetParam();
  settings_.Set<RepeatAlarmInterval>(c.interval);
  Reminder reminder = MakeReminder();
  reminder.alarm_file = c.alarm_file;
  QWidget* w = OpenOrdinary(reminder);
  ASSERT_NE(w, nullptr);
  auto* timer = w->findChild<QTimer*>("RepeatAlarmTimer");
  ASSERT_NE(timer, nullptr);
  // A 1 ms interval lets the timer fire several times within each 20 ms wait below.
  timer->setInterval(1);

  for (int step = 0; step < 14; ++step) {
    // Fourteen five-second steps cover 70 seconds; with a 30-second interval, the two expected
    // plays match repeats at 30 and 60 seconds.
    clock_.Advance(500);
    QTest::qWait(20);
  }
  // An interval of 0 or an empty alarm file means nothing is played at all.
  EXPECT_EQ(sound_.played, c.played_after_70_seconds) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    , RepeatAlarmWindowTest,
    testing::Values(AlarmCase{"every 30 seconds", 30, "bell.wav", {"bell.wav", "bell.wav"}},
                    AlarmCase{"no repeat", 0, "bell.wav", {}},
                    AlarmCase{"no alarm file", 30, "", {}}),
    [](const testing::TestParamInfo<AlarmCase>& info) {
      // Spaces become underscores because gtest parameter names may hold only letters, digits and
      // underscores.
      std::string name = info.param.label;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace vtsk
