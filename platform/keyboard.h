#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/status.h"

namespace vtsk {

// A 16-bit key code: low byte a virtual-key code (the classic VK_ numbers:
// 0x41 'A', 0x0D Enter, 0x70 F1, ...), 0x100 Shift held, 0x200 Ctrl held,
// 0x400 Alt held.
using KeyCode = std::uint16_t;
inline constexpr KeyCode kShiftBit = 0x100;
inline constexpr KeyCode kCtrlBit = 0x200;
inline constexpr KeyCode kAltBit = 0x400;
inline constexpr KeyCode kCapsLockVk = 0x14;

// One entry of the playback queue: a key code, or (when `character` is not
// 0) a character that no key of the current layout produces, typed as that
// character whatever it takes (a spare keycode bound for the moment).
struct PlaybackEntry {
  KeyCode code = 0;
  char32_t character = 0;
  friend bool operator==(const PlaybackEntry&, const PlaybackEntry&) = default;
};

// Keyboard input injected into whichever window has the focus.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The key of the current layout that produces `c` (a Unicode code point):
  // its virtual-key code plus kShiftBit when Shift is needed (Ctrl/Alt/AltGr
  // needs are not expressed). Letters report their letter key (0x41..0x5A),
  // with kShiftBit for the capital. nullopt when no key with a virtual-key
  // code produces it; the script engine then queues PlaybackEntry{0, c}.
  virtual std::optional<KeyCode> KeyForCharacter(char32_t c) const = 0;
  // The keyboard's Caps Lock state now. The script engine reads it once per
  // keystroke text and follows the Caps Lock codes (0x14) it queues itself,
  // so toggles still waiting in the playback queue need not be counted here.
  virtual bool CapsLockOn() const = 0;
  // Appends `batch` to the playback queue and starts playback. Entries play
  // strictly in order; for each code, Shift, Ctrl and Alt are first brought
  // to the state of bits 8..10 (one event per change, in the order Shift,
  // Ctrl, Alt), then the key is pressed and released. After the batch the
  // modifiers return to the state they had when the batch was appended.
  // Returns once the batch is queued: playback goes on while the caller
  // pauses between groups (the engine pauses at least half a second before
  // its next batch), and events reach whichever window has the focus then.
  // Codes whose virtual key has no key on this keyboard (the mouse codes
  // 0x01..0x07 among them) play only their modifier changes; that is not a
  // failure. An entry with a character types that character even when no
  // key of the layout produces it (a spare keycode bound for the moment).
  // Fails, playing nothing, when more than 1024 codes would be pending or
  // the display refuses synthetic input; the engine shows the Status text.
  virtual Status Play(std::span<const PlaybackEntry> batch) = 0;
};

}  // namespace vtsk
