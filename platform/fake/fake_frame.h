/*
 * A Frame that stores each request in public fields for tests to set up and inspect. No window is
 * ever shown.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/frame.h"

namespace vtsk {

class FakeFrame final : public Frame {
 public:
  // `caption` holds the latest text, and `captions` keeps every one in order.
  void SetCaption(const std::string& text) override { caption = text; captions.push_back(text); }
  void SetStatus(int zone, const std::string& text) override {
    statuses.emplace_back(zone, text);
  }
  void SetTrayTip(const std::string& text) override { tray_tip = text; }
  void SetTrayIcon(const std::string& resource) override {
    tray_icon = resource;
    icons.push_back(resource);
  }
  std::string TrayIcon() const override { return tray_icon; }
  bool HasTrayIcon() const override { return has_tray_icon; }
  bool Minimised() const override { return minimised; }
  // This mirrors a real restore: it clears both `minimised` and `has_tray_icon`, and counts the
  // call.
  void Restore() override {
    minimised = false;
    has_tray_icon = false;
    ++restores;
  }
  WindowHandle Handle() const override { return handle; }

  std::string caption;
  std::vector<std::string> captions;
  std::vector<std::pair<int, std::string>> statuses;
  std::string tray_tip;
  // Starts as if the frame sat in the tray with the plain icon.
  std::string tray_icon = "tray_ico";
  std::vector<std::string> icons;
  bool has_tray_icon = true;
  bool minimised = false;
  int restores = 0;
  WindowHandle handle = 0;
};

}  // namespace vtsk
