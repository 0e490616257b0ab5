/*
 * Test helpers for the script code. RecordingLog keeps every logged event in order so a test can
 * read back all the data logged under one label. The inline builders each return a Scripting item
 * with its action set and the fields that action uses filled in.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/event_log.h"
#include "store/scripting.h"

namespace vtsk {

// Records every event logged, as (label, data).
class RecordingLog final : public EventLog {
 public:
  // Each event is stored as (label, data), the reverse of the argument order, so Data can filter
  // on the first element of each pair.
  void LogEvent(std::string_view data, std::string_view label) override {
    events.emplace_back(std::string(label), std::string(data));
  }
  // Returns the data of every event with this label, in logging order, or an empty vector if there
  // are none.
  std::vector<std::string> Data(std::string_view label) const {
    std::vector<std::string> out;
    for (const auto& [l, d] : events)
      if (l == label) out.push_back(d);
    return out;
  }
  std::vector<std::pair<std::string, std::string>> events;
};

// Script items in one line each.
inline Scripting Item(const char* action) {
  Scripting s;
  s.Action = action;
  return s;
}
inline Scripting Keys(const char* text) {
  Scripting s = Item("Send Keystrokes");
  s.Keystrokes = text;
  return s;
}
// The And/Or choice goes into DDEApplicationName, the field a Wait item reuses for it. It defaults
// to "And".
inline Scripting WaitItem(int seconds, const char* window, const char* and_or = "And") {
  Scripting s = Item("Wait");
  s.SecondsToWait = seconds;
  s.WaitForWindow = window;
  s.DDEApplicationName = and_or;
  return s;
}
inline Scripting IfWindow(const char* condition, const char* title) {
  Scripting s = Item("If Window...");
  s.WindowExistance = condition;
  s.WindowTitleToCheckFor = title;
  return s;
}
inline Scripting IfTime(const char* condition, int seconds) {
  Scripting s = Item("If Time Elapsed...");
  s.IfTimeElapsed = condition;
  s.TimeElapsed = seconds;
  return s;
}
inline Scripting EndIf() { return Item("...End If"); }
inline Scripting ExitItem() { return Item("Exit Script"); }

}  // namespace vtsk
