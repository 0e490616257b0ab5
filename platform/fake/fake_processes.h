/*
 * Handles count up from 100, so the first Start gives 100 and the next gives 101. `states_` maps
 * each live handle to its status until it is released.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace vtsk {

// Records starts; each started process runs until the test ends it with
// Exit(handle, code). Set `fail_with` to make starts fail.
class FakeProcesses final : public Processes {
 public:
  Status Start(const StartRequest& request, ProcessHandle* handle) override {
    // The request is recorded even when the start then fails.
    started.push_back(request);
    // On failure `*handle` is left unwritten and no state is created.
    if (!fail_with.ok()) return fail_with;
    *handle = next_handle_++;
    states_[*handle] = {ProcessState::kRunning, 0};
    return {};
  }
  ProcessStatus Poll(ProcessHandle handle) override {
    ++polls;
    auto it = states_.find(handle);
    // An unknown or released handle reads as a default ProcessStatus.
    return it == states_.end() ? ProcessStatus{} : it->second;
  }
  void Release(ProcessHandle handle) override { states_.erase(handle); }
  Status Terminate(ProcessHandle handle) override {
    terminated.push_back(handle);
    // The process is marked exited through Exit, so a later Poll sees the fixed code 143.
    Exit(handle, 143);
    return {};
  }
  Status StartDetached(const std::string& command_line, ShowMode show) override {
    detached.push_back({command_line, show});
    // Detached starts keep no state and cannot be polled.
    return detached_fail_with;
  }

  void Exit(ProcessHandle handle, int code) {
    auto it = states_.find(handle);
    if (it != states_.end()) it->second = {ProcessState::kExited, code};
  }
  // This reads 99 until a start has succeeded.
  ProcessHandle last_handle() const { return next_handle_ - 1; }

  struct Detached { std::string command_line; ShowMode show; };
  std::vector<StartRequest> started;
  std::vector<Detached> detached;
  std::vector<ProcessHandle> terminated;
  Status fail_with;
  Status detached_fail_with;
  int polls = 0;

 private:
  ProcessHandle next_handle_ = 100;
  std::map<ProcessHandle, ProcessStatus> states_;
};

}  // namespace vtsk
