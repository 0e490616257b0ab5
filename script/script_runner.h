#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/script_hooks.h"
#include "platform/status.h"
#include "script/program_actions.h"
#include "script/script_options.h"
#include "script/script_queue.h"
#include "script/script_seams.h"
#include "script/window_matching.h"

namespace vtsk {

// Reads a task's Scripting rows in KeyID order into `items`. On a failed
// read it returns the error with the rows read before it.
using ScriptItemReader = std::function<Status(std::int32_t task_id, std::vector<Scripting>* items)>;

// The script runner: queues task scripts and executes at most one due entry
// per timer tick (the engine's TaskScripts hook), holding an entry that waits (for a window, a program's
// end, an "Or" deadline) at the head until its condition comes.
class ScriptRunner final : public TaskScripts {
 public:
  ScriptRunner(const ScriptSeams& seams, const ScriptOptions& options, ScriptItemReader reader);

  // QueueTaskScript: appends the task's items and an end marker (a task with
  // no items gets the marker alone); task 0 queues nothing. A failed read
  // shows "Error executing script: <error>" and queues what was read.
  void QueueTaskScript(std::int32_t task_id) override;

  // ScriptTick: executes the head entry when it is due and writes the
  // status line; during the second before the head falls due it only
  // writes the status line.
  void ScriptTick();

  // ClearScriptQueue: drops every entry and ends any window wait. An action
  // in progress (a message box, keystrokes being sent) completes; nothing
  // else of the dropped scripts runs.
  void ClearScriptQueue();

  bool HasEntries() const override { return !queue_.empty(); }
  const ScriptQueue& queue() const { return queue_; }
  ScriptQueue& queue() { return queue_; }   // housekeeping's "clear the queue"
  // WindowWaitStart: when the head "Wait" began looking for its window.
  std::optional<Moment> window_wait_start() const { return window_wait_start_; }
  void set_options(const ScriptOptions& options) { options_ = options; }

 private:
  Moment Now() const;
  void ExecuteHead();
  // Each returns nothing; they set hold_ when the head must stay.
  void DisplayMessage(const ScriptEntry& entry);
  void SendKeys(const ScriptEntry& entry);
  void SetFocusItem(const ScriptEntry& entry);
  void WaitStep(const ScriptEntry& entry);
  void WindowTest(const ScriptEntry& entry);
  void TimeTest(const ScriptEntry& entry);
  void TestResult(bool passed, const ScriptEntry& test);
  void SkipBlock();
  void ExitScript();
  void EndWindowWait();
  // Removes the head; an emptied queue ends the window wait.
  bool RemoveHeadAndCheckEmpty();
  void WriteStatusLine();
  void DebugBox(const std::string& text, const std::string& caption);
  bool Abandoned() const { return generation_ != executing_generation_; }

  ScriptSeams seams_;
  ScriptOptions options_;
  ScriptItemReader reader_;
  ScriptQueue queue_;
  ProgramActions programs_;
  WindowList window_list_;
  bool hold_ = false;
  std::optional<Moment> window_wait_start_;
  // Counts clears, so an action that runs a nested event loop (a box, the
  // pauses of keystroke sending) notices that its queue went away meanwhile.
  std::uint64_t generation_ = 0;
  std::uint64_t executing_generation_ = 0;
};

}  // namespace vtsk
