#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/posix_processes.h"
#include "platform/linux/x11_windows.h"
#include "tests/platform/test_files.h"

namespace vtsk::testing {

// Starts helper programs and stops them at the end; finds windows by title.
class DesktopTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (ProcessHandle h : started_) {
      processes_.Terminate(h);
      WaitUntil([&] { return processes_.Poll(h).state != ProcessState::kRunning; }, 5);
      processes_.Release(h);
    }
  }
  ProcessHandle Start(const std::string& command_line, ShowMode show = ShowMode::kNormal) {
    StartRequest r;
    r.command_line = command_line;
    r.show = show;
    ProcessHandle h = 0;
    Status s = processes_.Start(r, &h);
    EXPECT_TRUE(s.ok()) << command_line << ": " << s.text();
    if (h) started_.push_back(h);
    return h;
  }
  // The handle of the first listed window with exactly this title; 0 after
  // `seconds` without one.
  WindowHandle WaitForWindow(const std::string& title, double seconds = 15) {
    WindowHandle found = 0;
    WaitUntil([&] {
      for (const WindowEntry& e : windows_.List()) {
        if (e.title == title) {
          found = e.handle;
          return true;
        }
      }
      return false;
    }, seconds);
    return found;
  }
  TempFolder tmp_;
  X11Windows windows_{[](const std::string&) {}};
  PosixProcesses processes_;
  std::vector<ProcessHandle> started_;
};

}  // namespace vtsk::testing
