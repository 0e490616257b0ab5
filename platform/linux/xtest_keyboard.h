#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <vector>

#include "platform/keyboard.h"
#include "platform/linux/log_sink.h"
#include "platform/linux/x11_session.h"

namespace vtsk {

// Keyboard playback through the XTest extension into whichever window has
// the focus. Playback is synchronous: Play() returns once the batch has been
// played, so no more than one batch is ever pending.
class XTestKeyboard final : public Keyboard {
 public:
  explicit XTestKeyboard(LogSink log = StderrLogSink());
  ~XTestKeyboard() override;  // gives the borrowed spare keys back
  std::optional<KeyCode> KeyForCharacter(char32_t c) const override;
  bool CapsLockOn() const override;
  Status Play(std::span<const PlaybackEntry> batch) override;

  static constexpr std::size_t kMaxPending = 1024;

 private:
  struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
  };
  void SetModifiers(_XDisplay* d, Modifiers* current, Modifiers want);
  void Tap(_XDisplay* d, unsigned int keycode);
  void TypeCharacter(_XDisplay* d, char32_t c);

  // Characters typed through spare keycodes stay bound until the keycode is
  // needed for another character or this object ends: a receiver that is
  // slow to read the new keymap would otherwise find the key empty again.
  struct SpareBinding {
    char32_t character;
    unsigned int keycode;
    std::chrono::steady_clock::time_point used;
  };
  unsigned int SpareKeyFor(_XDisplay* d, char32_t c, unsigned long keysym);

  mutable X11Session session_;
  LogSink log_;
  std::vector<SpareBinding> spares_;
};

}  // namespace vtsk
