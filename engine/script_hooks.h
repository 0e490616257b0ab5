#pragma once

#include <cstdint>

namespace vtsk {

// What the engine needs of the script queue. The application connects it to
// the script engine's queue.
class TaskScripts {
 public:
  virtual ~TaskScripts() = default;
  // Appends the script items of task `task_id` to the queue (none: no-op).
  virtual void QueueTaskScript(std::int32_t task_id) = 0;
  // True while queued items wait to run; the status line then belongs to the
  // script runner and the frame ticks faster.
  virtual bool HasEntries() const = 0;
};

// One step of the window monitor, run on ticks when no task is due.
class WindowMonitor {
 public:
  virtual ~WindowMonitor() = default;
  virtual void MonitorStep() = 0;
};

}  // namespace vtsk
