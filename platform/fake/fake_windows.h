/*
 * A Windows whose List returns the preset `windows` and counts calls. Focus and RequestClose only
 * record their handles.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/windows.h"

namespace vtsk {

// A desktop whose windows the test lays out front to back.
class FakeWindows final : public Windows {
 public:
  std::vector<WindowEntry> List() override {
    ++list_calls;
    return windows;
  }
  void Focus(WindowHandle window) override { focused.push_back(window); }
  // Returns the preset value, unchanged by Focus.
  WindowHandle Foreground() override { return foreground; }
  Status RequestClose(WindowHandle window) override {
    close_requests.push_back(window);
    return {};
  }
  bool Available(std::string* why_not) override {
    // The reason is written only when unavailable and when the caller gave somewhere to put it.
    if (!available && why_not) *why_not = unavailable_reason;
    return available;
  }

  std::vector<WindowEntry> windows;       // front first
  WindowHandle foreground = 0;
  std::vector<WindowHandle> focused;
  std::vector<WindowHandle> close_requests;
  int list_calls = 0;
  bool available = true;
  std::string unavailable_reason = "no X11 display";
};

}  // namespace vtsk
