/*
 * Tests for the steps that run a due task. SoundAlarm beeps when the alarm file is "beep" in any
 * case, ignoring trailing blanks, and otherwise plays the named file. RestoreFrameForTask restores
 * a minimised main window only for non-modal message tasks, or when MaximizeOnRun is set.
 * ShowTaskMessage hands a Reminder to the reminder windows, with the alarm file only when Alarm is
 * on and with a reply folder taken from a "Reply to:" path. When 60 reminders are already open, it
 * shows a plain message box instead.
 */
#include "engine/task_execution.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_sound.h"
#include "tests/engine/engine_fakes.h"

namespace vtsk {
namespace {

TEST(SoundAlarm, BeepInAnyCaseElseTheFile) {
  struct Case { const char* file; int beeps; std::vector<std::string> played; };
  // Only the word itself counts as a beep: "beeper.wav" merely starts with it and is played as a
  // file.
  const Case cases[] = {
      {"BEEP", 1, {}},
      {"beep   ", 1, {}},
      {"Beep", 1, {}},
      {"/usr/share/sounds/bell.oga", 0, {"/usr/share/sounds/bell.oga"}},
      {"beeper.wav", 0, {"beeper.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Schedule task;
    task.AlarmFile = c.file;
    FakeSound sound;
    SoundAlarm(task, sound);
    EXPECT_EQ(sound.beeps, c.beeps);
    EXPECT_EQ(sound.played, c.played);
  }
}

TEST(RestoreFrameForTask, OnlyForNonModalRemindersOrMaximizeOnRun) {
  struct Case {
    const char* type;
    bool modal, maximize, minimised;
    int restores;
  };
  // A window that is not minimised is never restored. A Run Program task restores only when
  // MaximizeOnRun is set.
  const Case cases[] = {
      {"Display Message", false, false, true, 1},
      {"Both", false, false, true, 1},
      {"Display Message", true, false, true, 0},
      {"Run Program", false, false, true, 0},
      {"Run Program", false, true, true, 1},
      {"Display Message", false, false, false, 0},   // already shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Schedule task;
    task.TaskType = c.type;
    EngineOptions options;
    options.UseModalMessage = c.modal;
    options.MaximizeOnRun = c.maximize;
    FakeFrame frame;
    frame.minimised = c.minimised;
    RestoreFrameForTask(task, options, frame);
    EXPECT_EQ(frame.restores, c.restores);
  }
}

TEST(ShowTaskMessage, HandsTheReminderOver) {
  Schedule task;
  task.Description = "Stand-up";
  task.Message = "Room 4";
  task.AlarmFile = "bell.oga";
  FakeReminders reminders;
  FakeDialogs dialogs;

  // The alarm file is set but Alarm is off, so the first reminder carries an empty alarm file.
  ShowTaskMessage(task, reminders, dialogs);   // no alarm: no alarm file handed over
  task.Alarm = true;
  ShowTaskMessage(task, reminders, dialogs);
  EXPECT_EQ(reminders.opened,
            (std::vector<Reminder>{{"Stand-up", "Room 4", "", std::nullopt},
                                   {"Stand-up", "Room 4", "bell.oga", std::nullopt}}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ShowTaskMessage, ReplyPathGivesTheFolderAfterTheMarker) {
  Schedule task;
  task.Description = "Reply";
  task.Path = "Reply to: /home/me/replies";
  FakeReminders reminders;
  FakeDialogs dialogs;
  ShowTaskMessage(task, reminders, dialogs);
  ASSERT_EQ(reminders.opened.size(), 1u);
  // Everything after "Reply to:" is kept, including the leading blank.
  EXPECT_EQ(reminders.opened[0].reply_folder, " /home/me/replies");

  // A 300-character folder is cut to its first 240 characters.
  task.Path = "Reply to:" + std::string(300, 'x');
  ShowTaskMessage(task, reminders, dialogs);
  EXPECT_EQ(reminders.opened[1].reply_folder, std::string(240, 'x'));
}

TEST(ShowTaskMessage, SixtyOpenRemindersFallBackToAPlainBox) {
  Schedule task;
  task.Description = "Stand-up";
  task.Message = "Room 4   ";
  FakeReminders reminders;
  FakeDialogs dialogs;
  // At 59 open reminders one more window still opens. At 60, the message goes to a plain OK box
  // with its trailing blanks trimmed, no caption and no icon.
  reminders.open_count = 59;
  ShowTaskMessage(task, reminders, dialogs);
  reminders.open_count = 60;
  ShowTaskMessage(task, reminders, dialogs);
  EXPECT_EQ(reminders.opened.size(), 1u);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Room 4");
  EXPECT_EQ(dialogs.shown[0].caption, "");
  EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::kNone);
  EXPECT_EQ(dialogs.shown[0].buttons, kButtonOk);
}

}  // namespace
}  // namespace vtsk
