#include "platform/linux/vk_keysyms.h"

#include <X11/keysym.h>

#include <array>

namespace vtsk {
namespace {

struct VkKeysym {
  std::uint8_t vk;
  unsigned long keysym;
};

// Ranges (digits, letters, keypad digits, F-keys) are computed; everything
// else is listed once here.
constexpr std::array kNamedKeys = {
    VkKeysym{0x08, XK_BackSpace},   VkKeysym{0x09, XK_Tab},
    VkKeysym{0x0D, XK_Return},      VkKeysym{0x10, XK_Shift_L},
    VkKeysym{0x11, XK_Control_L},   VkKeysym{0x12, XK_Alt_L},
    VkKeysym{0x13, XK_Pause},       VkKeysym{0x14, XK_Caps_Lock},
    VkKeysym{0x1B, XK_Escape},      VkKeysym{0x20, XK_space},
    VkKeysym{0x21, XK_Prior},       VkKeysym{0x22, XK_Next},
    VkKeysym{0x23, XK_End},         VkKeysym{0x24, XK_Home},
    VkKeysym{0x25, XK_Left},        VkKeysym{0x26, XK_Up},
    VkKeysym{0x27, XK_Right},       VkKeysym{0x28, XK_Down},
    VkKeysym{0x2C, XK_Print},       VkKeysym{0x2D, XK_Insert},
    VkKeysym{0x2E, XK_Delete},      VkKeysym{0x6A, XK_KP_Multiply},
    VkKeysym{0x6B, XK_KP_Add},      VkKeysym{0x6D, XK_KP_Subtract},
    VkKeysym{0x6E, XK_KP_Decimal},  VkKeysym{0x6F, XK_KP_Divide},
    VkKeysym{0xBA, XK_semicolon},   VkKeysym{0xBB, XK_equal},
    VkKeysym{0xBC, XK_comma},       VkKeysym{0xBD, XK_minus},
    VkKeysym{0xBE, XK_period},      VkKeysym{0xBF, XK_slash},
    VkKeysym{0xC0, XK_grave},       VkKeysym{0xDB, XK_bracketleft},
    VkKeysym{0xDC, XK_backslash},   VkKeysym{0xDD, XK_bracketright},
    VkKeysym{0xDE, XK_apostrophe},  VkKeysym{0xE2, XK_less},
};

}  // namespace

unsigned long KeysymForVirtualKey(std::uint8_t vk) {
  if (vk >= 0x30 && vk <= 0x39) return XK_0 + (vk - 0x30);
  if (vk >= 0x41 && vk <= 0x5A) return XK_a + (vk - 0x41);
  if (vk >= 0x60 && vk <= 0x69) return XK_KP_0 + (vk - 0x60);
  if (vk >= 0x70 && vk <= 0x7B) return XK_F1 + (vk - 0x70);
  for (const VkKeysym& k : kNamedKeys) {
    if (k.vk == vk) return k.keysym;
  }
  return 0;
}

std::uint8_t VirtualKeyForKeysym(unsigned long keysym) {
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<std::uint8_t>(0x30 + keysym - XK_0);
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::uint8_t>(0x41 + keysym - XK_a);
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<std::uint8_t>(0x41 + keysym - XK_A);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
    return static_cast<std::uint8_t>(0x60 + keysym - XK_KP_0);
  }
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<std::uint8_t>(0x70 + keysym - XK_F1);
  for (const VkKeysym& k : kNamedKeys) {
    if (k.keysym == keysym) return k.vk;
  }
  return 0;
}

}  // namespace vtsk
