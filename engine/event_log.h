#pragma once

#include <string_view>

namespace vtsk {

// Where events are written ("Started", "Run Program", "Script", ...). The
// file implementation writes the fixed-column VTSKEvnt.LOG; tests use a
// recording one. Logging never fails for the caller: a failed write is lost.
class EventLog {
 public:
  virtual ~EventLog() = default;
  // `data` is what happened (cut to the data column), `label` its kind.
  virtual void LogEvent(std::string_view data, std::string_view label) = 0;
};

}  // namespace vtsk
