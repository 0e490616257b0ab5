#include "shell/reminders/qt_reminders.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "engine/task_execution.h"
#include "tests/shell/reminders/reminder_widget_fixture.h"

namespace vtsk {
namespace {

struct VariantCase {
  const char* label;
  bool win_message, external_message, modal_message, reply;
  QString shown;  // the window that appears; empty: none of ours
  bool stays_on_top;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.label; }

class QtRemindersVariantTest : public ReminderWidgetTest,
                               public testing::WithParamInterface<VariantCase> {};

// Whatever the settings choose, Open() returns without running an event
// loop of its own: a timer started before it has not fired when it
// returns, and keeps firing while the reminder stays on the screen. Each
// reminder writes one "Message" entry.
TEST_P(QtRemindersVariantTest, ReturnsAtOnceAndTicksGoOnWhileItIsOpen) {
  const VariantCase& c = GetParam();
  settings_.Set<UseWinMessage>(c.win_message);
  settings_.Set<UseExternalMessage>(c.external_message);
  settings_.Set<UseModalMessage>(c.modal_message);
  Reminder reminder = MakeReminder();
  if (c.reply) reminder.reply_folder = " /home/bob";

  int ticks = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start();
  // Should Open() wait for the user after all, this answers for the user,
  // so that the test fails instead of hanging.
  QTimer::singleShot(3000, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  });

  reminders_->Open(reminder);
  EXPECT_EQ(ticks, 0) << "an event loop ran inside Open()";

  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 10; }, 2000));
  if (!c.shown.isEmpty()) {
    QWidget* shown = OnlyShown(c.shown);
    ASSERT_NE(shown, nullptr) << c.label;
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.stays_on_top);
    EXPECT_FALSE(shown->isModal());
  } else {
    ASSERT_EQ(shell_.opened.size(), 1u);
    EXPECT_EQ(shell_.opened[0].file, "VTMsg");
    EXPECT_TRUE(Shown("ShowMessage").empty());
  }
  EXPECT_EQ(log_.CountOf("Message"), 1) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    , QtRemindersVariantTest,
    testing::Values(
        VariantCase{"ordinary window", false, false, false, false, "ShowMessage", false},
        VariantCase{"modal window", false, false, true, false, "ShowModalMessage", true},
        VariantCase{"reply window", true, true, true, true, "ShowMessageWithReplyPath", true},
        VariantCase{"plain box", true, true, true, false, "ReminderBox", false},
        VariantCase{"external program", false, true, true, false, "", false}),
    [](const testing::TestParamInfo<VariantCase>& info) {
      std::string name = info.param.label;
      for (char& ch : name) {
        if (ch == ' ') ch = '_';
      }
      return name;
    });

TEST_F(ReminderWidgetTest, ThePlainBoxShowsTheTextAsPlainTextUnderTheTitle) {
  settings_.Set<UseWinMessage>(true);
  reminders_->Open(MakeReminder("Backup", "Run <b>backup</b>\r\nnow   "));
  auto* box = qobject_cast<QMessageBox*>(OnlyShown("ReminderBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), "Backup");
  EXPECT_EQ(box->text(), "Run <b>backup</b>\nnow");
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
  EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
  EXPECT_EQ(reminders_->OpenCount(), 0);  // boxes are not counted

  QPointer<QMessageBox> guarded(box);
  QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return guarded.isNull(); }, 2000));
}

// The engine opens windows while fewer than 60 are open and shows the
// text in a plain box beyond that; closing one window makes room again.
TEST_F(ReminderWidgetTest, TheSixtyFirstReminderIsAPlainBoxUntilAWindowCloses) {
  Schedule task;
  task.TaskType = "Display Message";
  task.Description = "Stretch";
  task.Message = "Stand up and stretch   ";
  for (int i = 0; i < Reminders::kMaxOpenReminders; ++i) {
    ShowTaskMessage(task, *reminders_, dialogs_);
  }
  EXPECT_EQ(reminders_->OpenCount(), 60);
  EXPECT_EQ(Shown("ShowMessage").size(), 60u);
  EXPECT_TRUE(dialogs_.shown.empty());

  ShowTaskMessage(task, *reminders_, dialogs_);
  EXPECT_EQ(Shown("ShowMessage").size(), 60u);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Stand up and stretch");
  EXPECT_EQ(dialogs_.shown[0].caption, "");
  EXPECT_EQ(dialogs_.shown[0].icon, DialogIcon::kNone);

  Click(Shown("ShowMessage").front(), "Close");
  ASSERT_TRUE(QTest::qWaitFor([&] { return reminders_->OpenCount() == 59; }, 2000));
  ShowTaskMessage(task, *reminders_, dialogs_);
  EXPECT_EQ(reminders_->OpenCount(), 60);
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(ReminderWidgetTest, OnlyTheOrdinaryWindowIsCountedAndKeepsItsPlace) {
  reminders_->Open(MakeReminder());
  settings_.Set<UseModalMessage>(true);
  reminders_->Open(MakeReminder());
  EXPECT_EQ(reminders_->OpenCount(), 1);
  EXPECT_EQ(placement_.calls, std::vector<std::string>{"restore ShowMessage ShowMessage"});

  Click(OnlyShown("ShowModalMessage"), "Close");
  Click(OnlyShown("ShowMessage"), "Close");
  ASSERT_TRUE(QTest::qWaitFor([&] { return reminders_->OpenCount() == 0; }, 2000));
  EXPECT_EQ(placement_.calls, (std::vector<std::string>{"restore ShowMessage ShowMessage",
                                                        "save ShowMessage ShowMessage"}));
}

TEST_F(ReminderWidgetTest, AnExternalProgramThatCannotStartFallsBackToTheWindow) {
  settings_.Set<UseExternalMessage>(true);
  shell_.results = {2};  // file not found
  reminders_->Open(MakeReminder());
  EXPECT_NE(OnlyShown("ShowMessage"), nullptr);
  EXPECT_EQ(log_.CountOf("Message"), 1);
}

}  // namespace
}  // namespace vtsk
