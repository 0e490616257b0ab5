#pragma once

#include <string>

#include "platform/windows.h"

namespace vtsk {

// What the engine and the script runner may ask of the program's main
// window and its notification-area icon.
class Frame {
 public:
  virtual ~Frame() = default;
  virtual void SetCaption(const std::string& text) = 0;
  // Status bar zones are numbered from 1.
  virtual void SetStatus(int zone, const std::string& text) = 0;
  virtual void SetTrayTip(const std::string& text) = 0;
  // Icon resource names: "tray_ico", "traybr_ico", "trayc_ico", "traydr_ico", ...
  virtual void SetTrayIcon(const std::string& resource) = 0;
  virtual std::string TrayIcon() const = 0;
  virtual bool HasTrayIcon() const = 0;
  virtual bool Minimised() const = 0;
  // Brings the frame back from the tray or the task bar: shows it in its
  // normal size when it is minimised, and removes its notification-area icon
  // when it sat there as one (HasTrayIcon() is false afterwards).
  virtual void Restore() = 0;
  // The frame's own top-level window; 0 without one (headless).
  virtual WindowHandle Handle() const = 0;
};

}  // namespace vtsk
