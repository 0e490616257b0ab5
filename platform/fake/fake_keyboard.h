#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/keyboard.h"

namespace vtsk {

// A US layout for letters, digits, space and the common punctuation; other
// characters have no key. Records every batch played.
class FakeKeyboard final : public Keyboard {
 public:
  std::optional<KeyCode> KeyForCharacter(char32_t c) const override {
    if (auto it = overrides.find(c); it != overrides.end()) return it->second;
    if (c >= 'a' && c <= 'z') return KeyCode(c - 'a' + 0x41);
    if (c >= 'A' && c <= 'Z') return KeyCode((c - 'A' + 0x41) | kShiftBit);
    if (c >= '0' && c <= '9') return KeyCode(c);
    switch (c) {
      case ' ': return KeyCode(0x20);
      case '\t': return KeyCode(0x09);
      case '!': return KeyCode(0x31 | kShiftBit);
      case '~': return KeyCode(0xC0 | kShiftBit);
      case '[': return KeyCode(0xDB);
      case ']': return KeyCode(0xDD);
      case '.': return KeyCode(0xBE);
      case ',': return KeyCode(0xBC);
      case '-': return KeyCode(0xBD);
      default: return std::nullopt;
    }
  }
  bool CapsLockOn() const override { return caps_lock; }
  Status Play(std::span<const PlaybackEntry> batch) override {
    if (!fail_with.ok()) return fail_with;
    batches.emplace_back(batch.begin(), batch.end());
    played.insert(played.end(), batch.begin(), batch.end());
    return {};
  }

  std::vector<PlaybackEntry> played;                 // every entry, in order
  std::vector<std::vector<PlaybackEntry>> batches;   // one per Play call
  std::map<char32_t, KeyCode> overrides;
  bool caps_lock = false;
  Status fail_with;
};

}  // namespace vtsk
