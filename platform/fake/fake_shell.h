/*
 * A Shell that records each Open call and answers with scripted codes.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace vtsk {

class FakeShell final : public Shell {
 public:
  struct Call {
    std::string file, parameters, folder;
    friend bool operator==(const Call&, const Call&) = default;
  };
  int Open(const std::string& file, const std::string& parameters,
           const std::string& folder) override {
    opened.push_back({file, parameters, folder});
    // Once the script is used up, every call returns 42.
    if (results.empty()) return 42;
    int r = results.front();
    results.pop_front();
    return r;
  }
  std::vector<Call> opened;
  std::deque<int> results;   // codes to return in turn; then 42 (success)
};

}  // namespace vtsk
