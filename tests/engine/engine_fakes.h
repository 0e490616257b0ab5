#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/event_log.h"
#include "engine/reminders.h"
#include "engine/script_hooks.h"
#include "platform/dialogs.h"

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
  void QueueTaskScript(std::int32_t task_id) override {
    queued.push_back(task_id);
    if (on_queue) on_queue(task_id);
  }
  std::function<void(std::int32_t)> on_queue;   // sees the store as the queue reads it
  bool HasEntries() const override { return has_entries; }
  std::vector<std::int32_t> queued;
  bool has_entries = false;
};

// Answers like FakeDialogs (the default button, or the scripted replies) and
// runs `while_shown` as the box is up, as a nested event loop would run the
// frame's timer.
class ActingDialogs final : public Dialogs {
 public:
  DialogButton Show(const MessageBoxRequest& request) override {
    shown.push_back(request);
    if (while_shown) while_shown(request);
    if (replies.empty()) return request.default_button;
    const DialogButton reply = replies.front();
    replies.erase(replies.begin());
    return reply;
  }
  std::vector<MessageBoxRequest> shown;
  std::vector<DialogButton> replies;
  std::function<void(const MessageBoxRequest&)> while_shown;
};

class FakeWindowMonitor final : public WindowMonitor {
 public:
  void MonitorStep() override { ++steps; }
  int steps = 0;
};

}  // namespace vtsk
