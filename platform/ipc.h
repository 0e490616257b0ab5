#pragma once

#include <string>

#include "platform/status.h"

namespace vtsk {

// The DDE item's conversation, carried over D-Bus on the session bus:
// application = bus name, topic = object path, command = "interface.Method"
// or "interface.Method(arg, ...)" with string, integer, double or boolean
// literals. The conversation "opens" only when the bus name has an owner
// (no auto-start); a hung service must not hang the caller (a few seconds'
// time-out).
class Ipc {
 public:
  virtual ~Ipc() = default;
  // The three texts come trimmed of trailing blanks. kNotFound when the bus
  // name has no owner (the item then ends silently); kOther with a text for
  // a malformed name, path or command, or a failed call. The script engine
  // shows nothing in any case, so an implementation that wants the failure
  // seen logs it itself. No reply value is used.
  virtual Status Execute(const std::string& application, const std::string& topic,
                         const std::string& command) = 0;
};

}  // namespace vtsk
