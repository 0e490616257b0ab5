/*
 * Tests how a due reminder is shown. ChooseReminderVariant picks a box, an external program or a
 * window from the reply folder and three settings. PresentReminder does the same but also carries
 * out the choice through an event log, a shell and a view object. RecordingViews and the shared
 * fakes record each box, window and program start, so the tests can check that exactly one
 * happened. One shared table of cases drives both the pure choice and the full presentation.
 */
#include "engine/reminder_choice.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_shell.h"
#include "tests/engine/engine_fakes.h"

namespace vtsk {
namespace {

// Records every box and window request instead of showing it, in call order.
class RecordingViews final : public ReminderViews {
 public:
  void ShowBox(const MessageBoxRequest& box) override { boxes.push_back(box); }
  void OpenWindow(const Reminder& reminder, ReminderVariant variant) override {
    windows.emplace_back(reminder, variant);
  }
  std::vector<MessageBoxRequest> boxes;
  std::vector<std::pair<Reminder, ReminderVariant>> windows;
};

Reminder Plain() {
  Reminder r;
  r.title = "Stand-up";
  r.text = "Room 4, bring the notes";
  r.alarm_file = "/sounds/gong.wav";
  return r;
}

Reminder Reply() {
  Reminder r = Plain();
  // A reply folder makes this a reply reminder even though it starts with a space.
  r.reply_folder = " /home/bob/shared";
  return r;
}

using V = ReminderVariant;

// Which of box, external program or window each combination of settings
// gives; a reply reminder ignores the settings.
struct Case {
  bool reply, win, external, modal;
  V want;
};
// The order of precedence: the win-message setting gives a box whatever else is set; otherwise the
// external setting gives the external program; otherwise modal decides between the two windows. A
// reply reminder always gets the reply window.
constexpr Case kCases[] = {
    {false, false, false, false, V::kWindow},
    {false, false, false, true, V::kModalWindow},
    {false, false, true, false, V::kExternalProgram},
    {false, false, true, true, V::kExternalProgram},
    {false, true, false, false, V::kBox},
    {false, true, false, true, V::kBox},
    {false, true, true, false, V::kBox},
    {false, true, true, true, V::kBox},
    {true, false, false, false, V::kReplyWindow},
    {true, false, false, true, V::kReplyWindow},
    {true, true, true, true, V::kReplyWindow},
};

TEST(ChooseReminderVariant, WinMessageThenExternalThenModalAndReplyAlways) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.reply << c.win << c.external << c.modal);
    EXPECT_EQ(ChooseReminderVariant(c.reply ? Reply() : Plain(),
                                    {c.win, c.external, c.modal}),
              c.want);
  }
}

TEST(PresentReminder, ShowsEachVariantThroughItsViewWithOneMessageEntry) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.reply << c.win << c.external << c.modal);
    RecordingEventLog log;
    FakeShell shell;
    RecordingViews views;
    const Reminder reminder = c.reply ? Reply() : Plain();
    EXPECT_EQ(PresentReminder(reminder, {c.win, c.external, c.modal}, {log, shell, views}),
              c.want);

    // Every variant logs exactly one "Message" event, and it comes first; its text is the title,
    // then a space, then the alarm file.
    EXPECT_EQ(log.CountOf("Message"), 1);
    EXPECT_EQ(log.events.front(),
              (std::pair<std::string, std::string>{"Message", "Stand-up /sounds/gong.wav"}));
    EXPECT_EQ(views.boxes.size(), c.want == V::kBox ? 1u : 0u);
    EXPECT_EQ(shell.opened.size(), c.want == V::kExternalProgram ? 1u : 0u);
    // Every variant other than the box and the external program opens exactly one window, with the
    // same reminder and variant.
    const bool window = c.want != V::kBox && c.want != V::kExternalProgram;
    ASSERT_EQ(views.windows.size(), window ? 1u : 0u);
    if (window) {
      EXPECT_EQ(views.windows[0], std::make_pair(reminder, c.want));
    }
  }
}

TEST(PresentReminder, TheBoxIsCaptionedWithTheTitle) {
  RecordingEventLog log;
  FakeShell shell;
  RecordingViews views;
  // Designated initialisers set only the win-message option; the other settings stay false.
  PresentReminder(Plain(), {.UseWinMessage = true}, {log, shell, views});
  ASSERT_EQ(views.boxes.size(), 1u);
  EXPECT_EQ(views.boxes[0].text, "Room 4, bring the notes");
  EXPECT_EQ(views.boxes[0].caption, "Stand-up");
  EXPECT_EQ(views.boxes[0].icon, DialogIcon::kNone);
  EXPECT_EQ(views.boxes[0].buttons, kButtonOk);
}

TEST(PresentReminder, AnExternalProgramThatCannotStartLeavesTheReminderInItsWindow) {
  RecordingEventLog log;
  FakeShell shell;
  shell.results = {2};   // file not found
  RecordingViews views;
  // When the shell reports a start failure, the reminder falls back to the ordinary window, and
  // this still logs only one message entry.
  EXPECT_EQ(PresentReminder(Plain(), {.UseExternalMessage = true}, {log, shell, views}),
            V::kWindow);
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0].file, "VTMsg");
  ASSERT_EQ(views.windows.size(), 1u);
  EXPECT_EQ(views.windows[0].second, V::kWindow);
  EXPECT_EQ(log.CountOf("Message"), 1);
}

}  // namespace
}  // namespace vtsk
