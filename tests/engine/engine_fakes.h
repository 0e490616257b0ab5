#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/event_log.h"
#include "engine/reminders.h"
#include "engine/script_hooks.h"

namespace vtsk {

// Records every event as (label, data).
class RecordingEventLog final : public EventLog {
 public:
  void LogEvent(std::string_view data, std::string_view label) override {
    events.emplace_back(std::string(label), std::string(data));
  }
  int CountOf(std::string_view label) const {
    int n = 0;
    for (const auto& e : events) n += e.first == label;
    return n;
  }
  std::vector<std::pair<std::string, std::string>> events;
};

class FakeReminders final : public Reminders {
 public:
  int OpenCount() const override { return open_count; }
  void Open(const Reminder& reminder) override { opened.push_back(reminder); }
  std::vector<Reminder> opened;
  int open_count = 0;   // set to simulate windows already open
};

class FakeTaskScripts final : public TaskScripts {
 public:
  void QueueTaskScript(std::int32_t task_id) override { queued.push_back(task_id); }
  bool HasEntries() const override { return has_entries; }
  std::vector<std::int32_t> queued;
  bool has_entries = false;
};

class FakeWindowMonitor final : public WindowMonitor {
 public:
  void MonitorStep() override { ++steps; }
  int steps = 0;
};

}  // namespace vtsk
