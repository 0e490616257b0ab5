#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace vtsk {

// The key names of the keystroke notation ("[AltB]", "[Enter]",
// "[CtrlShiftF5]"). Every name is generated from one base table: each base
// key combines with each of the six modifier prefixes, and a base key may
// also have unmodified forms ("AKey", "Key0", "KeyPad0", "F1Key", "F1",
// "Tab", ...). A bare base name that is not one of those forms ("A", "5",
// "Home", "Pad3") is not a key name.

struct KeyName {
  std::string name;   // as shown to the user, e.g. "CtrlShiftF5"
  KeyCode code = 0;   // modifier bits plus the virtual-key code
};

// The 107 names without a modifier, then the 516 modified names grouped by
// prefix ("Shift", "Ctrl", "Alt", "CtrlShift", "CtrlAlt", "AltShift").
std::span<const KeyName> UnmodifiedKeyNames();
std::span<const KeyName> ModifiedKeyNames();

// The code of a key name, compared after upper-casing and removing trailing
// blanks (leading blanks are part of the name, so " Enter" is not a key).
// The first three letters choose the table searched: "KEY", "CTR", "ALT",
// "SHI", or the other unmodified names. nullopt when it names no key.
std::optional<KeyCode> LookupKeyName(std::string_view name);

}  // namespace vtsk
