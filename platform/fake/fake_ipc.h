/*
 * An Ipc whose Execute succeeds only for application names in `owners`. Only those calls are
 * recorded, and any other name returns kNotFound.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/ipc.h"

namespace vtsk {

class FakeIpc final : public Ipc {
 public:
  struct Call {
    std::string application, topic, command;
    // Lets tests compare `calls` with an expected vector directly.
    friend bool operator==(const Call&, const Call&) = default;
  };
  Status Execute(const std::string& application, const std::string& topic,
                 const std::string& command) override {
    if (!owners.contains(application))
      return Status::Error(ErrorCode::kNotFound, "no owner for " + application);
    calls.push_back({application, topic, command});
    return {};
  }
  std::set<std::string> owners;   // bus names that answer
  std::vector<Call> calls;
};

}  // namespace vtsk
