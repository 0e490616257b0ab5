#pragma once

#include <functional>
#include <string>

#include "platform/ipc.h"

namespace vtsk {

// The DDE item's conversation as a D-Bus method call on the session bus
// (see platform/ipc.h). Never starts a service; a call that gets no answer
// within the time-out fails instead of holding up the script.
class DBusIpc final : public Ipc {
 public:
  using LogSink = std::function<void(const std::string&)>;
  explicit DBusIpc(LogSink log = {}, int timeout_ms = 3000);
  Status Execute(const std::string& application, const std::string& topic,
                 const std::string& command) override;

 private:
  LogSink log_;
  int timeout_ms_;
};

}  // namespace vtsk
