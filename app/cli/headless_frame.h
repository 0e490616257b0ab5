#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "engine/event_log.h"
#include "engine/reminders.h"
#include "platform/frame.h"

namespace vtsk::cli {

// The frame of the headless scheduler: no window and no tray. The caption
// and the scheduler's status line (zone 2) are printed, one line each, when
// they have changed at the end of a tick (Show), as a window would show them
// when the tick gives the event loop back; values overwritten within one
// tick are never seen. The date and time zones and the tray are kept
// silently.
class PrintingFrame final : public Frame {
 public:
  explicit PrintingFrame(std::FILE* out = stdout) : out_(out) {}
  void SetCaption(const std::string& text) override;
  void SetStatus(int zone, const std::string& text) override;
  void SetTrayTip(const std::string& text) override { tray_tip_ = text; }
  void SetTrayIcon(const std::string& resource) override { tray_icon_ = resource; }
  std::string TrayIcon() const override { return tray_icon_; }
  bool HasTrayIcon() const override { return false; }
  bool Minimised() const override { return false; }
  void Restore() override {}
  WindowHandle Handle() const override { return 0; }

  // Prints what changed since the last call.
  void Show();

  const std::string& caption() const { return caption_; }

 private:
  std::FILE* out_;
  std::string caption_;
  std::string status_;
  std::string shown_caption_;
  std::string shown_status_;
  bool status_set_ = false;
  bool status_shown_ = false;
  std::string tray_tip_;
  std::string tray_icon_ = "tray_ico";
};

// Reminders printed with their title and text, logged ("Message") as the
// reminder window logs them, and handed to `notify` (a desktop
// notification, when there is a desktop to show it). None stays open, so
// the engine never falls back to its plain box for too many reminders.
class PrintingReminders final : public Reminders {
 public:
  using Notify = std::function<void(const Reminder&)>;
  explicit PrintingReminders(std::FILE* out = stdout) : out_(out) {}
  int OpenCount() const override { return 0; }
  void Open(const Reminder& reminder) override;

  // The log opens with the program, after the reminders are handed to it.
  void set_log(EventLog* log) { log_ = log; }
  void set_notify(Notify notify) { notify_ = std::move(notify); }

 private:
  std::FILE* out_;
  EventLog* log_ = nullptr;
  Notify notify_;
};

}  // namespace vtsk::cli
