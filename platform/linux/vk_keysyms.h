#pragma once

#include <cstdint>

namespace vtsk {

// The one table between the virtual-key codes the key names use and X
// keysyms. Letters map to their lower-case keysyms (Shift is a separate
// bit). 0 when the code has no key on X (the mouse-button codes).
unsigned long KeysymForVirtualKey(std::uint8_t vk);
// The reverse, for the unshifted keysym of a key; 0 when none.
std::uint8_t VirtualKeyForKeysym(unsigned long keysym);

}  // namespace vtsk
