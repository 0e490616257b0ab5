/*
 * Runs queued script entries from a timer tick. ScriptTick compares the clock with the head's due
 * moment; once that moment has passed, ExecuteHead dispatches on the action and then removes the
 * head, unless the action set hold_ to keep it for another tick. ExecuteHead records generation_
 * before dispatching, and ClearScriptQueue increments it. A failed If test or Exit Script removes
 * entries up to the block's "...End If" or the script's end marker. A window wait that held the
 * head pushes the later entries back by the time it waited.
 */
#include "script/script_runner.h"

#include <utility>

#include "script/keystrokes.h"
#include "script/script_model.h"
#include "script/status_text.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

constexpr int kStatusZone = 2;
constexpr const char* kScriptLabel = "Script";

}  // namespace

ScriptRunner::ScriptRunner(const ScriptSeams& seams, const ScriptOptions& options,
                           ScriptItemReader reader)
    : seams_(seams), options_(options), reader_(std::move(reader)), programs_(seams) {}

Moment ScriptRunner::Now() const { return {seams_.clock.Today(), seams_.clock.Now()}; }

void ScriptRunner::QueueTaskScript(std::int32_t task_id) {
  // Task 0 queues nothing, not even an end marker.
  if (task_id == 0) return;
  std::vector<Scripting> items;
  if (reader_) {
    // After a failed read the rows that were read are still queued. Without a reader only the end
    // marker is queued.
    if (Status s = reader_(task_id, &items); !s.ok())
      seams_.dialogs.Message("Error executing script: " + s.text(), "");
  }
  queue_.AppendScript(items, Now(), options_.Delay());
}

void ScriptRunner::ClearScriptQueue() {
  queue_.Clear();
  // Resetting these keeps a later script from inheriting a pending window wait or hold.
  window_wait_start_.reset();
  hold_ = false;
  programs_.Forget();
  ++generation_;
}

void ScriptRunner::ScriptTick() {
  if (queue_.empty()) return;
  const Moment now = Now();
  ScriptEntry& head = queue_.head();
  if (now.date < head.due.date) return;
  // The "Or" deadline is fixed on the first tick that reaches the due date. SecondsToWait 30 gives
  // now plus 3000.
  if (ActionFromName(head.item.Action) == ScriptAction::kWait && WaitIsOr(head.item) &&
      IsNoMoment(head.deadline))
    head.deadline = Later(now, static_cast<long long>(head.item.SecondsToWait) * 100);
  // Runs only once the due moment has strictly passed. In the last second before it, only the
  // status line is refreshed: due 1000, now 950 refreshes.
  if (now.date > head.due.date || now.time > head.due.time) {
    ExecuteHead();
    WriteStatusLine();
  } else if (now.time + 100 > head.due.time) {
    WriteStatusLine();
  }
}

void ScriptRunner::ExecuteHead() {
  hold_ = false;
  executing_generation_ = generation_;
  // Work on a copy: a nested event loop may clear the queue meanwhile.
  ScriptEntry entry = queue_.head();
  switch (ActionFromName(entry.item.Action)) {
    case ScriptAction::kDisplayMessage: DisplayMessage(entry); break;
    case ScriptAction::kExitScript: ExitScript(); break;
    case ScriptAction::kCloseProgram: programs_.CloseProgramItem(entry); break;
    case ScriptAction::kStartProgram:
      hold_ = programs_.StartProgramItem(entry);
      // The rewritten copy replaces the head only if the queue was not cleared while the program
      // started.
      if (hold_ && !Abandoned()) queue_.head() = entry;  // now "Wait for Program End"
      break;
    case ScriptAction::kSendKeystrokes: SendKeys(entry); break;
    case ScriptAction::kDde: programs_.DdeItem(entry); break;
    case ScriptAction::kSetFocus: SetFocusItem(entry); break;
    case ScriptAction::kWait: WaitStep(entry); break;
    case ScriptAction::kWaitForProgramEnd: hold_ = programs_.WaitForProgramEnd(entry); break;
    case ScriptAction::kIfWindow: WindowTest(entry); break;
    case ScriptAction::kIfTimeElapsed: TimeTest(entry); break;
    case ScriptAction::kEndIf:
    case ScriptAction::kEnd: break;
    default:
      seams_.dialogs.Message("Invalid script option: " + entry.item.Action, "Script Error");
      break;
  }
  // A cleared or emptied queue leaves nothing to remove.
  if (Abandoned() || queue_.empty()) {
    hold_ = false;
    return;
  }
  // hold_ is cleared so each tick decides the hold afresh.
  if (hold_) {
    hold_ = false;
    return;
  }
  // After SkipBlock or ExitScript the head is the "...End If" or the end marker they stopped at,
  // so that entry is logged and removed here, not the test.
  seams_.log.LogEvent(TrimRight(queue_.head().item.Action), kScriptLabel);
  RemoveHeadAndCheckEmpty();
}

void ScriptRunner::DisplayMessage(const ScriptEntry& entry) {
  seams_.dialogs.Show({entry.item.DDEApplicationName, entry.item.DDEApplicationTopic,
                       DialogIcon::kNone, kButtonOk, kButtonOk});
}

void ScriptRunner::SendKeys(const ScriptEntry& entry) {
  const KeystrokeOptions options{options_.Delay(), options_.Burst()};
  const Status s = SendKeystrokes(entry.item.Keystrokes, options, seams_.clock, seams_.keyboard,
                                  seams_.frame);
  // The keyboard refused the keys (no synthetic input, queue full): say so
  // once; the item is not retried.
  if (!s.ok()) seams_.dialogs.Message("Could not send keystrokes: " + s.text(), "Script Error");
}

void ScriptRunner::SetFocusItem(const ScriptEntry& entry) {
  const std::string pattern(TrimRight(entry.item.FocusOnWindow));
  DebugBox(pattern, "Set Focus");
  const WindowHandle window =
      FindWindowByPattern(seams_.windows, window_list_, entry.item.FocusOnWindow);
  // Only handles at or above kLowestRealWindow are focused.
  if (window >= kLowestRealWindow)
    FocusWindow(seams_.windows, window);
  else
    DebugBox(pattern, "Failed Set Focus");
}

void ScriptRunner::WaitStep(const ScriptEntry& entry) {
  const Moment now = Now();
  // An "Or" wait past its deadline ends whether or not the window appeared.
  if (WaitIsOr(entry.item) && IsAfter(now, entry.deadline)) {
    EndWindowWait();
    return;
  }
  const std::string pattern(TrimRight(entry.item.WaitForWindow));
  // A blank window field holds nothing; an "And" wait's seconds are already part of its due
  // moment.
  if (pattern.empty()) return;
  if (!window_wait_start_) window_wait_start_ = now;
  // A leading "~" means the wait ends when the window is gone.
  const bool gone_wanted = pattern.front() == '~';
  const WindowHandle window = FindWindowByPattern(seams_.windows, window_list_, pattern);
  if (window == 0) {
    hold_ = !gone_wanted;
  } else if (gone_wanted) {
    hold_ = true;
  } else if (window >= kLowestRealWindow) {
    FocusWindow(seams_.windows, window);
    DebugBox("Switched to window:\r" + pattern, "Debug");
  } else {
    hold_ = true;
    DebugBox("Other state " + std::to_string(window) + ":\r" + pattern, "Debug");
  }
  if (!hold_) EndWindowWait();
}

void ScriptRunner::EndWindowWait() {
  if (!window_wait_start_) return;
  const Moment start = *window_wait_start_;
  window_wait_start_.reset();
  // With fewer than two entries there is nothing behind the head to delay.
  if (Abandoned() || queue_.size() < 2) return;
  const Moment now = Now();
  int days = now.date - start.date;
  int hundredths = now.time - start.time;
  // A wait that crossed midnight borrows one day of kTimeOfDayEnd hundredths.
  if (hundredths < 0) {
    --days;
    hundredths += kTimeOfDayEnd;
  }
  // If the date ran backwards, later entries are delayed by one second.
  if (days < 0) {
    days = 0;
    hundredths = 100;
  }
  queue_.DelayAfterHead(days, hundredths);
}

void ScriptRunner::WindowTest(const ScriptEntry& entry) {
  // Any nonzero handle counts as existing, including handles below kLowestRealWindow.
  const bool exists =
      FindWindowByPattern(seams_.windows, window_list_, entry.item.WindowTitleToCheckFor) != 0;
  const bool wants_exists = WindowConditionIsExists(entry.item.WindowExistance);
  TestResult(wants_exists == exists, entry);
}

void ScriptRunner::TimeTest(const ScriptEntry& entry) {
  const Moment now = Now();
  // Reached when now is at or after the deadline; "Less Than" passes only while it is not yet
  // reached.
  const bool reached = !IsAfter(entry.deadline, now);
  const bool less_than = TimeConditionIsLessThan(entry.item.IfTimeElapsed);
  TestResult(less_than ? !reached : reached, entry);
}

void ScriptRunner::TestResult(bool passed, const ScriptEntry& test) {
  if (passed) {
    DebugBox("Next item will be processed.", "Test passed");
    return;
  }
  seams_.log.LogEvent(TrimRight(test.item.Action), kScriptLabel);
  DebugBox("Removing task items.", "Test failed");
  // A failed test skips its block only if the queue was not cleared meanwhile.
  if (!Abandoned()) SkipBlock();
}

bool ScriptRunner::RemoveHeadAndCheckEmpty() {
  queue_.RemoveHead();
  if (!queue_.empty()) return false;
  window_wait_start_.reset();
  return true;
}

// Removes the failed test's block. Nested tests open blocks of their own,
// whose "...End If" do not end this one. The skip never passes the end
// marker of its own script: a block without its "...End If" ends the script
// there, and scripts queued after it are left alone.
void ScriptRunner::SkipBlock() {
  int depth = 0;
  for (;;) {
    // The first pass removes the failed test itself.
    if (RemoveHeadAndCheckEmpty()) {
      hold_ = true;
      return;
    }
    const std::string_view action = TrimRight(queue_.head().item.Action);
    const ScriptAction kind = ActionFromName(action);
    if (kind == ScriptAction::kEnd) return;
    if (kind == ScriptAction::kEndIf) {
      if (depth == 0) return;
      --depth;
    } else if (action.starts_with("If ")) {
      ++depth;
    }
  }
}

void ScriptRunner::ExitScript() {
  for (;;) {
    if (RemoveHeadAndCheckEmpty()) {
      hold_ = true;
      return;
    }
    // The script's end marker is left as the head, for ExecuteHead to log and remove.
    if (ActionFromName(queue_.head().item.Action) == ScriptAction::kEnd) return;
  }
}

void ScriptRunner::WriteStatusLine() {
  seams_.frame.SetStatus(kStatusZone,
                         queue_.empty() ? kScriptCompletedText : StatusText(queue_.head()));
}

void ScriptRunner::DebugBox(const std::string& text, const std::string& caption) {
  if (options_.Debug) seams_.dialogs.Message(text, caption, DialogIcon::kInformation);
}

}  // namespace vtsk
