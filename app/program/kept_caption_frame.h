#pragma once

#include <string>

#include "platform/frame.h"

namespace vtsk {

// The frame as the engine and the script runner see it: every call goes to
// the real frame, and the caption last set is remembered, because the tick
// gives the tray icon the frame's caption as its tip.
class KeptCaptionFrame final : public Frame {
 public:
  explicit KeptCaptionFrame(Frame& frame) : frame_(frame) {}
  void SetCaption(const std::string& text) override {
    caption_ = text;
    frame_.SetCaption(text);
  }
  void SetStatus(int zone, const std::string& text) override { frame_.SetStatus(zone, text); }
  void SetTrayTip(const std::string& text) override { frame_.SetTrayTip(text); }
  void SetTrayIcon(const std::string& resource) override { frame_.SetTrayIcon(resource); }
  std::string TrayIcon() const override { return frame_.TrayIcon(); }
  bool HasTrayIcon() const override { return frame_.HasTrayIcon(); }
  bool Minimised() const override { return frame_.Minimised(); }
  void Restore() override { frame_.Restore(); }
  WindowHandle Handle() const override { return frame_.Handle(); }

  const std::string& caption() const { return caption_; }

 private:
  Frame& frame_;
  std::string caption_;
};

}  // namespace vtsk
