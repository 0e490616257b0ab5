/*
 * Exercises ScriptRunner against fake clock, dialog, window, keyboard, process, IPC, frame and log
 * services, with each task's script served from the scripts_ map by the reader lambda. A test
 * queues a task's script, which puts every item on the queue with a due moment and adds a trailing
 * "**End**" marker. It then advances the fake clock in half-second steps and calls ScriptTick so
 * due entries run. Results are read back from typed keys, shown boxes, focused windows,
 * status-line texts and "Script" log entries.
 */
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_ipc.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_windows.h"
#include "script/status_text.h"
#include "tests/script/script_test_support.h"

namespace vtsk {
namespace {

constexpr Date kDay = 80000;
constexpr Time kTen = 10 * 360000 + 1;  // 10:00:00.00

// Times count centiseconds past midnight plus one, so At(10, 0, 1, 50) is 3600000 + 100 + 50 + 1 =
// 3600151; kTen uses the same offset.
Time At(int h, int m, int s, int cs = 0) { return h * 360000 + m * 6000 + s * 100 + cs + 1; }

class ScriptRunnerTest : public testing::Test {
 protected:
  // Given scripts by task, tick every half second for `seconds` seconds.
  void RunFor(int seconds) {
    for (int i = 0; i < seconds * 2; ++i) {
      // 50 centiseconds is half a second, so RunFor(6) makes 12 ticks.
      clock_.Advance(50);
      runner_.ScriptTick();
    }
  }
  void Queue(std::int32_t task, std::vector<Scripting> items) {
    scripts_[task] = std::move(items);
    runner_.QueueTaskScript(task);
  }
  // Typed text, for keystroke items of plain lower-case letters.
  std::string Typed() const {
    std::string out;
    for (const PlaybackEntry& e : keyboard_.played)
      out.push_back(e.code >= 0x41 && e.code <= 0x5A ? char(e.code - 0x41 + 'a') : '?');
    return out;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const MessageBoxRequest& r : dialogs_.shown) out.push_back(r.caption + "|" + r.text);
    return out;
  }

  FakeClock clock_{kDay, kTen};
  FakeDialogs dialogs_;
  FakeWindows windows_;
  FakeKeyboard keyboard_;
  FakeProcesses processes_;
  FakeIpc ipc_;
  FakeFrame frame_;
  RecordingLog log_;
  ScriptOptions options_;
  std::map<std::int32_t, std::vector<Scripting>> scripts_;
  // operator[] yields an empty script for a task never given to Queue, and the reader always
  // reports success.
  ScriptRunner runner_{{clock_, dialogs_, windows_, keyboard_, processes_, ipc_, frame_, log_},
                       options_,
                       [this](std::int32_t task, std::vector<Scripting>* items) {
                         *items = scripts_[task];
                         return Status();
                       }};
};

TEST_F(ScriptRunnerTest, ItemsFallDueOneDelayApart) {
  // Given three keystroke items queued at 10:00:00.00 with a delay of 50.
  Queue(1, {Keys("a"), Keys("b"), Keys("c")});
  const auto& q = runner_.queue().entries();
  // Three items plus the end marker. With a delay of 50, the first item falls due 150 centiseconds
  // after 10:00:00.00 and each later item 50 after the one before. The marker shares the last
  // item's moment.
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].due, (Moment{kDay, At(10, 0, 1, 50)}));
  EXPECT_EQ(q[1].due, (Moment{kDay, At(10, 0, 2)}));
  EXPECT_EQ(q[2].due, (Moment{kDay, At(10, 0, 2, 50)}));
  EXPECT_EQ(q[3].due, (Moment{kDay, At(10, 0, 2, 50)}));
  EXPECT_EQ(q[3].item.Action, "**End**");
  // Then they run in order, are logged, and the status line ends completed.
  RunFor(6);
  EXPECT_EQ(Typed(), "abc");
  EXPECT_EQ(log_.Data("Script"), (std::vector<std::string>{"Send Keystrokes", "Send Keystrokes",
                                                           "Send Keystrokes", "**End**"}));
  EXPECT_EQ(frame_.statuses.back(), (std::pair<int, std::string>{2, "Script completed"}));
  EXPECT_FALSE(runner_.HasEntries());
}

TEST_F(ScriptRunnerTest, NothingRunsBeforeItsDueMomentButTheStatusShowsItInTheLastSecond) {
  Queue(1, {Keys("a")});
  // The only item falls due at 10:00:01.50. At 0.40 it is 1.10 s away, so nothing shows. At 0.60
  // it is 0.90 s away, so its status text appears before it runs.
  clock_.Set(kDay, At(10, 0, 0, 40));
  runner_.ScriptTick();
  EXPECT_TRUE(frame_.statuses.empty());
  clock_.Set(kDay, At(10, 0, 0, 60));
  runner_.ScriptTick();
  EXPECT_EQ(frame_.statuses.back().second, "Send Keystrokes:a");
  EXPECT_TRUE(keyboard_.played.empty());
  // An entry runs only once the clock is strictly past its due moment, so the next centisecond is
  // needed.
  clock_.Set(kDay, At(10, 0, 1, 50));  // due, but not after it
  runner_.ScriptTick();
  EXPECT_TRUE(keyboard_.played.empty());
  clock_.Set(kDay, At(10, 0, 1, 51));
  runner_.ScriptTick();
  EXPECT_EQ(Typed(), "a");
}

TEST_F(ScriptRunnerTest, AndWaitShiftsEverythingAfterIt) {
  Queue(1, {Keys("a"), WaitItem(10, ""), Keys("b")});
  const auto& q = runner_.queue().entries();
  // "b" falls due 1050 centiseconds after "a": the wait's 10 seconds plus one delay of 50.
  EXPECT_EQ(q[2].due.time - q[0].due.time, 1000 + 50);
  RunFor(6);
  EXPECT_EQ(Typed(), "a");
  RunFor(6);
  EXPECT_EQ(Typed(), "ab");
}

TEST_F(ScriptRunnerTest, DueMomentsRollOverMidnight) {
  options_.ScriptingDelay = 100;
  runner_.set_options(options_);
  clock_.Set(kDay, At(23, 59, 59));
  Queue(1, {Keys("a")});
  // The start moment is 23:59:59 + 2 s = 00:00:01 of the next day.
  EXPECT_EQ(runner_.queue().entries()[0].due, (Moment{kDay + 1, At(0, 0, 2)}));
  RunFor(4);
  EXPECT_EQ(Typed(), "a");
}

TEST_F(ScriptRunnerTest, FailedTestsSkipTheirBlockNestedBlocksIncluded) {
  // Only "Present" exists, so every "Absent" test fails and every "Present" test passes.
  windows_.windows = {{"Present", 0x1000}};
  struct Case {
    const char* name;
    std::vector<Scripting> script;
    std::string typed;
  };
  const Case cases[] = {
      {"absent window skips the block",
       {IfWindow("Window Exists", "Absent"), Keys("a"), Keys("b"), EndIf(), Keys("c")}, "c"},
      {"present window runs the block",
       {IfWindow("Window Exists", "Present"), Keys("a"), EndIf(), Keys("c")}, "ac"},
      {"doesn't-exist condition",
       {IfWindow("Window Doesn't Exist", "Present"), Keys("a"), EndIf(), Keys("c")}, "c"},
      {"failed outer test skips the inner block",
       {IfWindow("Window Exists", "Absent"), Keys("a"), IfWindow("Window Exists", "Present"),
        Keys("b"), EndIf(), Keys("d"), EndIf(), Keys("c")},
       "c"},
      {"failed inner test skips only its own block",
       {IfWindow("Window Exists", "Present"), Keys("a"), IfWindow("Window Exists", "Absent"),
        Keys("b"), EndIf(), Keys("d"), EndIf(), Keys("c")},
       "adc"},
      {"time test: greater than 1 s fails at once",
       {IfTime("Greater Than", 1), Keys("a"), EndIf(), Keys("c")}, "c"},
      {"time test: less than 1 s passes at once",
       {IfTime("Time Elapsed is Less", 1), Keys("a"), EndIf(), Keys("c")}, "ac"},
      {"time test: greater than 0 s passes",
       {Keys("a"), IfTime("Greater Than", 0), Keys("b"), EndIf()}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The runner and keyboard are shared by all cases, so keys are cleared here and each case must
    // leave the queue empty for the next, as checked below.
    keyboard_.played.clear();
    Queue(1, c.script);
    RunFor(10);
    EXPECT_EQ(Typed(), c.typed);
    EXPECT_FALSE(runner_.HasEntries());
  }
}

TEST_F(ScriptRunnerTest, FailedTestIsLoggedAndTheEndIfIsTheExecutedEntry) {
  Queue(1, {IfWindow("Window Exists", "Absent"), Keys("a"), EndIf()});
  RunFor(4);
  EXPECT_EQ(log_.Data("Script"),
            (std::vector<std::string>{"If Window...", "...End If", "**End**"}));
}

TEST_F(ScriptRunnerTest, BlockWithoutEndIfEndsItsOwnScriptOnly) {
  // Given a failed test with no "...End If", and another task's script
  // queued after it: the skip stops at the first script's end marker.
  Queue(1, {IfWindow("Window Exists", "Absent"), Keys("a"), Keys("b")});
  Queue(2, {Keys("c")});
  RunFor(8);
  EXPECT_EQ(Typed(), "c");
  EXPECT_EQ(log_.Data("Script"),
            (std::vector<std::string>{"If Window...", "**End**", "Send Keystrokes", "**End**"}));
}

TEST_F(ScriptRunnerTest, NestedBlockWithoutEndIfAlsoStopsAtTheEndMarker) {
  Queue(1, {IfWindow("Window Exists", "Absent"), IfWindow("Window Exists", "Absent"),
            Keys("a"), EndIf(), Keys("b")});
  Queue(2, {Keys("c")});
  RunFor(8);
  EXPECT_EQ(Typed(), "c");
}

TEST_F(ScriptRunnerTest, ExitScriptInsideABlockEndsOnlyThatScript) {
  windows_.windows = {{"Present", 0x1000}};
  Queue(1, {IfWindow("Window Exists", "Present"), ExitItem(), Keys("a"), EndIf(), Keys("b")});
  Queue(2, {Keys("c")});
  RunFor(8);
  EXPECT_EQ(Typed(), "c");
  // The passed test is logged as executed; Exit Script's removal ends at
  // the marker, which is logged as the executed entry.
  EXPECT_EQ(log_.Data("Script"), (std::vector<std::string>{"If Window...", "**End**",
                                                           "Send Keystrokes", "**End**"}));
}

TEST_F(ScriptRunnerTest, ScriptQueuedBehindAWindowWaitRunsAfterTheWindowComes) {
  // Given task 1 waiting for a window, and task 2 queued while it waits.
  Queue(1, {WaitItem(0, "Notepad*"), Keys("a")});
  RunFor(3);
  ASSERT_TRUE(runner_.window_wait_start().has_value());
  Queue(2, {Keys("c")});
  RunFor(10);
  EXPECT_EQ(Typed(), "");
  // Entry 0 is still the wait, so entry 1 is "a".
  const Moment a_due_before = runner_.queue().entries()[1].due;
  // When the window appears it gets the focus, and later entries move by
  // the time spent waiting.
  windows_.windows = {{"Notepad - notes", 0x2000}};
  // Read before the tick, because the tick that finds the window clears the wait start.
  const Moment wait_start = *runner_.window_wait_start();
  clock_.Advance(50);
  runner_.ScriptTick();
  EXPECT_EQ(windows_.focused, std::vector<WindowHandle>{0x2000});
  EXPECT_FALSE(runner_.window_wait_start().has_value());
  const Moment now{clock_.Today(), clock_.Now()};
  EXPECT_EQ(runner_.queue().entries()[0].due,
            Later(a_due_before, now.time - wait_start.time));
  RunFor(4);
  EXPECT_EQ(Typed(), "ac");
}

TEST_F(ScriptRunnerTest, WaitForAWindowToDisappear) {
  windows_.windows = {{"Saving...", 0x3000}};
  // The "~" prefix makes the wait hold until a matching window is gone.
  Queue(1, {WaitItem(0, "~Saving*"), Keys("a")});
  RunFor(4);
  EXPECT_EQ(Typed(), "");
  windows_.windows.clear();
  RunFor(2);
  EXPECT_EQ(Typed(), "a");
  // Nothing gets the focus when a wait ends by a window disappearing.
  EXPECT_TRUE(windows_.focused.empty());
}

TEST_F(ScriptRunnerTest, OrWaitEndsAtItsDeadline) {
  // An Or wait ends at its 5-second deadline even though "Absent" never appears. After 4 s nothing
  // has typed; by 8 s "a" has.
  Queue(1, {WaitItem(5, "Absent", "Or"), Keys("a")});
  RunFor(4);
  EXPECT_EQ(Typed(), "");
  RunFor(4);
  EXPECT_EQ(Typed(), "a");
}

TEST_F(ScriptRunnerTest, OrWaitWithoutPatternEndsAtOnce) {
  // With no pattern, the Or wait ends at once instead of holding for 30 seconds.
  Queue(1, {WaitItem(30, "", "Or"), Keys("a")});
  RunFor(3);
  EXPECT_EQ(Typed(), "a");
}

TEST_F(ScriptRunnerTest, ClearingTheQueueStartsAFreshWaitMeasurement) {
  Queue(1, {WaitItem(0, "Absent"), Keys("a")});
  RunFor(3);
  ASSERT_TRUE(runner_.window_wait_start().has_value());
  runner_.ClearScriptQueue();
  EXPECT_FALSE(runner_.HasEntries());
  EXPECT_FALSE(runner_.window_wait_start().has_value());
  // A minute passes, so a wait start carried over from the earlier wait would show up in the check
  // below.
  clock_.Advance(60000);
  Queue(2, {WaitItem(0, "Absent")});
  RunFor(2);
  ASSERT_TRUE(runner_.window_wait_start().has_value());
  // The new wait started on a tick after the re-queue, one tick before now, not at the first
  // wait's start.
  EXPECT_EQ(runner_.window_wait_start()->time, clock_.Now() - 50);
}

TEST_F(ScriptRunnerTest, WindowWithALowHandleIsNotTakenAndKeepsTheWaitHolding) {
  options_.Debug = true;
  runner_.set_options(options_);
  // A window with handle 5 matches the pattern, but it is neither focused nor taken as found. The
  // wait keeps holding, and with Debug on a box reports it.
  windows_.windows = {{"Odd", 5}};
  Queue(1, {WaitItem(0, "Odd"), Keys("a")});
  RunFor(2);
  EXPECT_TRUE(windows_.focused.empty());
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_EQ(Boxes().back(), "Debug|Other state 5:\rOdd");
  EXPECT_EQ(Typed(), "");
}

// Dialogs whose box clears the queue while it is open, as the tray's
// "Stop Running Script" can during the box's nested event loop.
class ClearingDialogs final : public Dialogs {
 public:
  DialogButton Show(const MessageBoxRequest& request) override {
    shown.push_back(request.text);
    // Clearing re-enters the runner from inside the item being executed, the same way a box's
    // nested event loop can.
    if (runner) runner->ClearScriptQueue();
    return request.default_button;
  }
  ScriptRunner* runner = nullptr;
  std::vector<std::string> shown;
};

TEST_F(ScriptRunnerTest, ClearingWhileAMessageIsOpenRunsNothingMoreOfTheScript) {
  ClearingDialogs dialogs;
  ScriptRunner runner({clock_, dialogs, windows_, keyboard_, processes_, ipc_, frame_, log_},
                      options_, [](std::int32_t, std::vector<Scripting>* items) {
                        Scripting message = Item("Display Message");
                        message.DDEApplicationName = "Stop me";
                        *items = {message, Keys("a")};
                        return Status();
                      });
  dialogs.runner = &runner;
  runner.QueueTaskScript(1);
  for (int i = 0; i < 10; ++i) {
    clock_.Advance(50);
    runner.ScriptTick();
  }
  // Only the message was shown. Nothing after it ran or was logged, and the status line still
  // reaches "Script completed".
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Stop me"});
  EXPECT_FALSE(runner.HasEntries());
  EXPECT_TRUE(keyboard_.played.empty());
  EXPECT_TRUE(log_.events.empty());
  EXPECT_EQ(frame_.statuses.back().second, "Script completed");
}

TEST_F(ScriptRunnerTest, UnknownActionIsReportedLoggedAndRemoved) {
  // Action names match case-sensitively, so lower-case "send keystrokes" is unknown. It gets an
  // error box and a log entry, then it is removed and "a" still runs.
  Queue(1, {Item("send keystrokes"), Keys("a")});
  RunFor(3);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Script Error|Invalid script option: send keystrokes"});
  EXPECT_EQ(log_.Data("Script")[0], "send keystrokes");
  EXPECT_EQ(Typed(), "a");
}

TEST_F(ScriptRunnerTest, TaskZeroQueuesNothingAndAnEmptyScriptOnlyItsMarker) {
  // Task 0 queues nothing at all, while an empty script for a real task still queues its end
  // marker.
  runner_.QueueTaskScript(0);
  EXPECT_FALSE(runner_.HasEntries());
  Queue(5, {});
  ASSERT_EQ(runner_.queue().size(), 1u);
  EXPECT_EQ(runner_.queue().entries()[0].item.Action, "**End**");
}

TEST_F(ScriptRunnerTest, ReadFailureIsShownAndWhatWasReadIsQueued) {
  ScriptRunner runner({clock_, dialogs_, windows_, keyboard_, processes_, ipc_, frame_, log_},
                      options_, [](std::int32_t, std::vector<Scripting>* items) {
                        items->push_back(Keys("a"));
                        // The reader returns one item together with an error.
                        return Status::Error(ErrorCode::kOther, "disk I/O error");
                      });
  runner.QueueTaskScript(3);
  // The read error box has an empty caption, and the item read before the error is queued with the
  // marker.
  EXPECT_EQ(Boxes(), std::vector<std::string>{"|Error executing script: disk I/O error"});
  EXPECT_EQ(runner.queue().size(), 2u);
}

TEST_F(ScriptRunnerTest, DisplayMessageAndDebugBoxes) {
  options_.Debug = true;
  runner_.set_options(options_);
  windows_.windows = {{"Present", 0x1000}};
  Scripting message = Item("Display Message");
  message.DDEApplicationName = "Backup done";
  message.DDEApplicationTopic = "Nightly";
  Scripting focus = Item("Set Focus");
  focus.FocusOnWindow = "Absent";
  Scripting focus_ok = Item("Set Focus");
  // Lower-case "present" still finds the window, so this Set Focus succeeds. The final Wait also
  // focuses the same window, which is why 0x1000 appears twice.
  focus_ok.FocusOnWindow = "present";
  Queue(1, {message, focus, focus_ok, IfWindow("Window Exists", "Present"), EndIf(),
            IfWindow("Window Exists", "Absent"), EndIf(), WaitItem(0, "Present")});
  RunFor(8);
  // With Debug on, each Set Focus shows a box before it tries and, if it fails, another after.
  // Each If test reports whether it passed.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "Nightly|Backup done", "Set Focus|Absent", "Failed Set Focus|Absent",
                         "Set Focus|present", "Test passed|Next item will be processed.",
                         "Test failed|Removing task items.", "Debug|Switched to window:\rPresent"}));
  EXPECT_EQ(windows_.focused, (std::vector<WindowHandle>{0x1000, 0x1000}));
}

TEST_F(ScriptRunnerTest, WithoutDebugAMissingFocusWindowShowsNothing) {
  Scripting focus = Item("Set Focus");
  focus.FocusOnWindow = "Absent";
  Queue(1, {focus, Keys("a")});
  RunFor(3);
  // Without Debug, a failed Set Focus shows no box and the script goes on.
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(Typed(), "a");
}

TEST_F(ScriptRunnerTest, StatusTexts) {
  Scripting start = Item("Start Program");
  start.Command = "/usr/bin/gedit";
  Scripting dde = Item("DDE (Dynamic Data Exchange)");
  dde.DDEType = "Execute";
  dde.DDEApplicationName = "org.example.App";
  dde.DDEApplicationTopic = "/org/example/App";
  Scripting focus = Item("Set Focus");
  focus.FocusOnWindow = "Notepad*";
  const std::pair<Scripting, std::string> cases[] = {
      {start, "Start Program:/usr/bin/gedit"},
      {Keys("[Enter]"), "Send Keystrokes:[Enter]"},
      {dde, "DDE (Dynamic Data Exchange):Execute org.example.App /org/example/App"},
      {focus, "Set Focus:Notepad*"},
      {WaitItem(0, "Connect To"), "Wait:Connect To"},
      {WaitItem(5, "Connect To"), "Wait:5 seconds Connect To"},
      {IfWindow("Window Exists", "Calc"), "If Window...:Calc"},
      {IfTime("Greater Than", 60), "If Time Elapsed...:60 seconds"},
      {ExitItem(), "Exit Script"},
  };
  // StatusText takes an entry whose two fields after the item are left default.
  for (const auto& [item, text] : cases) EXPECT_EQ(StatusText({item, {}, {}}), text);
}

}  // namespace
}  // namespace vtsk
