#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/frame.h"
#include "platform/keyboard.h"
#include "platform/status.h"

namespace vtsk {

// One step of sending a "Send Keystrokes" text. Every step is preceded by
// one pause of ScriptingDelay; a lone "[" without a "]" costs a pause and
// sends nothing.
struct KeystrokeStep {
  enum Kind { kPauseOnly, kPlain, kNamed };
  Kind kind = kPauseOnly;
  std::u32string text;   // the characters (kPlain) or the name (kNamed)
  friend bool operator==(const KeystrokeStep&, const KeystrokeStep&) = default;
};

// Cuts `text` (UTF-8) into steps. Plain text in front of a "[" goes out in
// groups of at most `burst_size` characters (taken as 1 when lower); text
// with no "[" left goes out as one group without its trailing blanks. A
// blank or empty text gives no steps.
std::vector<KeystrokeStep> CutKeystrokes(std::string_view text, int burst_size);

// The playback entries of plain characters: each character's key from the
// layout (the Shift bit inverted for letter keys while Caps Lock is on, so
// letters come out in the case written); a character with no key becomes
// PlaybackEntry{0, character}.
std::vector<PlaybackEntry> PlainCharacterEntries(std::u32string_view text,
                                                 const Keyboard& keyboard, bool caps_lock_on);

// The entries of a named key step: its code, or, when the name is no key
// name, its characters typed as written.
std::vector<PlaybackEntry> NamedKeyEntries(std::u32string_view name, const Keyboard& keyboard,
                                           bool caps_lock_on);

struct KeystrokeOptions {
  int scripting_delay = 50;  // hundredths of a second before each step
  int burst_size = 7;
};

// Sends one "Send Keystrokes" text and returns when the last group has been
// handed to the keyboard (SendKeystrokes). Before each step the tray icon,
// when there is one, shows the next animation frame; it is put back at the
// end. A pause whose end would reach midnight is skipped. Caps Lock is read
// once at the start and followed through the Caps Lock keys this text sends.
// Stops at the first batch the keyboard refuses and returns its error.
Status SendKeystrokes(std::string_view text, const KeystrokeOptions& options, Clock& clock,
                      Keyboard& keyboard, Frame& frame);

}  // namespace vtsk
