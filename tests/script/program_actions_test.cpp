/*
 * Drives the script runner's Start Program, Close Program and DDE actions against fake platform
 * services and checks what each fake recorded. Each test queues a short script with Queue, lets
 * the fake clock run with RunFor, and then reads the started, detached and closed lists, the shown
 * dialogs, the played keystrokes, the status lines and the log. A trailing Keys item shows whether
 * the runner moved past the action under test.
 */
#include "script/program_actions.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_ipc.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_windows.h"
#include "script/script_runner.h"
#include "tests/script/script_test_support.h"

namespace vtsk {
namespace {

constexpr Date kDay = 80000;
constexpr Time kTen = 10 * 360000 + 1;

class ProgramActionsTest : public testing::Test {
 protected:
  // Each second in RunFor is two steps of 50 clock units, each followed by one runner tick, so
  // RunFor(3) gives six ticks and moves the clock 300 units.
  void RunFor(int seconds) {
    for (int i = 0; i < seconds * 2; ++i) {
      clock_.Advance(50);
      runner_.ScriptTick();
    }
  }
  // script_ must be filled before the task is queued, because the runner's loader hands back
  // script_ whatever task number it is asked for.
  void Queue(std::vector<Scripting> items) {
    script_ = std::move(items);
    runner_.QueueTaskScript(1);
  }
  // The option code travels in DDEApplicationName, the time-out in TimeElapsed, and Path comes
  // back as the start request's folder.
  static Scripting Start(const char* command, const char* code, int timeout = 86400,
                         const char* path = "") {
    Scripting s = Item("Start Program");
    s.Command = command;
    s.DDEApplicationName = code;
    s.TimeElapsed = timeout;
    s.Path = path;
    return s;
  }

  FakeClock clock_{kDay, kTen};
  FakeDialogs dialogs_;
  FakeWindows windows_;
  FakeKeyboard keyboard_;
  FakeProcesses processes_;
  FakeIpc ipc_;
  FakeFrame frame_;
  RecordingLog log_;
  std::vector<Scripting> script_;
  // runner_ is declared after every fake and after script_ because members are built in
  // declaration order, so everything it refers to already exists when it is constructed.
  ScriptRunner runner_{{clock_, dialogs_, windows_, keyboard_, processes_, ipc_, frame_, log_},
                       ScriptOptions{},
                       [this](std::int32_t, std::vector<Scripting>* items) {
                         *items = script_;
                         return Status();
                       }};
};

// A blank option code means no wait, Normal priority and a normal window, so the Keys item after
// the start plays within the same three seconds.
TEST_F(ProgramActionsTest, BlankOptionCodeStartsNormallyAndMovesOn) {
  Queue({Start("/usr/bin/gedit notes.txt", "", 86400, "/home/me"), Keys("a")});
  RunFor(3);
  ASSERT_EQ(processes_.started.size(), 1u);
  const StartRequest& r = processes_.started[0];
  EXPECT_EQ(r.command_line, "/usr/bin/gedit notes.txt");
  EXPECT_EQ(r.folder, "/home/me");
  EXPECT_EQ(r.priority, ProcessPriority::kNormal);
  EXPECT_EQ(r.show, ShowMode::kNormal);
  EXPECT_EQ(keyboard_.played.size(), 1u);
  EXPECT_EQ(log_.Data("Run Program"), std::vector<std::string>{"/usr/bin/gedit notes.txt"});
}

// Code 121 asks for a wait and a time-out of 0 means none, so the queue head is relabelled Wait
// for Program End and holds for 100 seconds until the fake process exits.
TEST_F(ProgramActionsTest, WaitWithoutTimeOutHoldsUntilTheProgramEnds) {
  Queue({Start("/usr/bin/long-job", "121", 0), Keys("a")});
  RunFor(100);
  EXPECT_TRUE(keyboard_.played.empty());
  EXPECT_EQ(runner_.queue().entries()[0].item.Action, "Wait for Program End");
  EXPECT_EQ(frame_.statuses.back().second, "Wait for Program End:/usr/bin/long-job");
  processes_.Exit(processes_.last_handle(), 1);  // any exit status ends the wait
  RunFor(2);
  EXPECT_EQ(keyboard_.played.size(), 1u);
  EXPECT_EQ(log_.Data("Script")[0], "Wait for Program End");
}

// Code 132 waits, starts at High priority and starts minimised; with a 30-second time-out the keys
// are still held after 20 seconds and have played by 35.
TEST_F(ProgramActionsTest, WaitEndsAtTheTimeOut) {
  Queue({Start("/usr/bin/long-job", "132", 30), Keys("a")});
  RunFor(20);
  ASSERT_EQ(processes_.started.size(), 1u);
  EXPECT_EQ(processes_.started[0].priority, ProcessPriority::kHigh);
  EXPECT_EQ(processes_.started[0].show, ShowMode::kMinimised);
  EXPECT_TRUE(keyboard_.played.empty());
  RunFor(15);
  EXPECT_EQ(keyboard_.played.size(), 1u);
}

TEST_F(ProgramActionsTest, NegativeTimeOutIsAlreadyPastSoTheWaitEndsAtTheNextTick) {
  // Only 0 means "no time-out"; an imported line may carry a negative one.
  // The program never ends here: the time-out alone ends the wait.
  Queue({Start("/usr/bin/long-job", "121", -5), Keys("a")});
  RunFor(3);
  ASSERT_EQ(processes_.started.size(), 1u);
  EXPECT_EQ(log_.Data("Script"),
            (std::vector<std::string>{"Wait for Program End", "Send Keystrokes"}));
  EXPECT_EQ(keyboard_.played.size(), 1u);
}

// "/bin/echo " plus 150 letters is 160 characters, and only the first 119 reach the start request.
TEST_F(ProgramActionsTest, LongCommandIsCutTo119Characters) {
  const std::string command = "/bin/echo " + std::string(150, 'x');
  Queue({Start(command.c_str(), "")});
  RunFor(2);
  ASSERT_EQ(processes_.started.size(), 1u);
  EXPECT_EQ(processes_.started[0].command_line, command.substr(0, 119));
}

// The third Status argument shows up as the code in the caption, and a failed start skips the wait
// that code 121 asks for, so the keys still play.
TEST_F(ProgramActionsTest, FailedStartIsShownAndDoesNotWait) {
  processes_.fail_with = Status::Error(ErrorCode::kNotFound, "No such file", 2);
  Queue({Start("nothere --x", "121", 0), Keys("a")});
  RunFor(3);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Could not start nothere --x.");
  EXPECT_EQ(dialogs_.shown[0].caption, "Error Code 2");
  EXPECT_EQ(keyboard_.played.size(), 1u);
}

TEST_F(ProgramActionsTest, NotApplicableStartsNothing) {
  Queue({Start("n/a", "121"), Keys("a")});
  RunFor(3);
  EXPECT_TRUE(processes_.started.empty());
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(keyboard_.played.size(), 1u);
}

TEST_F(ProgramActionsTest, CloseProgram) {
  frame_.handle = 0x700;
  struct Case {
    const char* name;
    const char* executable;
    WindowHandle foreground;
    std::vector<WindowHandle> closed;
    std::vector<std::string> companion;
  };
  const Case cases[] = {
      {"named executable goes to KillProc", "/opt/My App/app", 0x900, {},
       {"KillProc '/opt/My App/app'"}},
      {"blank asks the foreground window to close", "", 0x900, {0x900}, {}},
      {"no foreground window", "", 0, {}, {}},
      {"our own frame is never closed", "", 0x700, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows_.close_requests.clear();
    processes_.detached.clear();
    windows_.foreground = c.foreground;
    Scripting close = Item("Close Program");
    close.Command = c.executable;
    Queue({close});
    RunFor(3);
    EXPECT_EQ(windows_.close_requests, c.closed);
    std::vector<std::string> companion;
    // Every companion launch must use ShowMode::kShow; the case table lists only their command
    // lines.
    for (const auto& d : processes_.detached) {
      companion.push_back(d.command_line);
      EXPECT_EQ(d.show, ShowMode::kShow);
    }
    EXPECT_EQ(companion, c.companion);
    EXPECT_FALSE(runner_.HasEntries());
  }
}

// Only the item whose application name has an owner on the bus is sent, and the item without an
// owner makes neither a call nor a dialog.
TEST_F(ProgramActionsTest, DdeGoesToTheBusAndIsSilentWithoutAnOwner) {
  ipc_.owners = {"org.example.Editor"};
  Scripting dde = Item("DDE (Dynamic Data Exchange)");
  dde.DDEApplicationName = "org.example.Editor";
  dde.DDEApplicationTopic = "/org/example/Editor";
  dde.DDECommand = "org.example.Editor.Open(\"notes.txt\")";
  Scripting absent = dde;
  absent.DDEApplicationName = "org.example.Missing";
  Queue({dde, absent, Keys("a")});
  RunFor(3);
  EXPECT_EQ(ipc_.calls, (std::vector<FakeIpc::Call>{{"org.example.Editor", "/org/example/Editor",
                                                     "org.example.Editor.Open(\"notes.txt\")"}}));
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(keyboard_.played.size(), 1u);
}

}  // namespace
}  // namespace vtsk
