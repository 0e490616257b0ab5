#include "platform/linux/x11_includes.h"
#include "platform/linux/xtest_keyboard.h"


#include <chrono>
#include <thread>
#include <vector>

#include "platform/linux/vk_keysyms.h"

namespace vtsk {
namespace {

unsigned long KeysymForCharacter(char32_t c) {
  switch (c) {
    case U'\t': return XK_Tab;
    case U'\n': case U'\r': return XK_Return;
    case U'\b': return XK_BackSpace;
    case U'\x1b': return XK_Escape;
    default: break;
  }
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
  return 0x01000000ul | c;  // the Unicode keysym range
}

// Where a keysym sits in the current keymap: the keycode and the real
// modifiers its level needs.
struct KeyPlace {
  unsigned int keycode = 0;
  unsigned int mods = 0;
  unsigned long base_keysym = 0;  // level 0 of that key
};

std::optional<KeyPlace> FindKeysym(Display* d, unsigned long keysym) {
  XkbDescPtr xkb = XkbGetMap(d, XkbAllClientInfoMask, XkbUseCoreKbd);
  if (xkb == nullptr) return std::nullopt;
  XkbStateRec state;
  XkbGetState(d, XkbUseCoreKbd, &state);
  std::optional<KeyPlace> best;
  int best_cost = 1 << 30;
  for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc) {
    int groups = XkbKeyNumGroups(xkb, kc);
    if (groups == 0) continue;
    int group = state.group < groups ? state.group : 0;
    int width = XkbKeyGroupWidth(xkb, kc, group);
    for (int level = 0; level < width; ++level) {
      if (XkbKeySymEntry(xkb, kc, level, group) != keysym) continue;
      unsigned int mods = 0;
      bool reachable = level == 0;
      XkbKeyTypePtr type = XkbKeyKeyType(xkb, kc, group);
      for (int i = 0; !reachable && i < type->map_count; ++i) {
        const XkbKTMapEntryRec& entry = type->map[i];
        if (entry.active && entry.level == level) {
          // Lock (Caps) is never pressed for a level: it is a state.
          if (entry.mods.mask & LockMask) continue;
          mods = entry.mods.mask;
          reachable = true;
        }
      }
      if (!reachable) continue;
      // Prefer the plain key, then Shift, then anything else (AltGr).
      int cost = mods == 0 ? 0 : mods == ShiftMask ? 1 : 2 + __builtin_popcount(mods);
      if (cost < best_cost) {
        best_cost = cost;
        best = KeyPlace{static_cast<unsigned int>(kc), mods,
                        XkbKeySymEntry(xkb, kc, 0, group)};
      }
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  return best;
}

unsigned int KeycodeOf(Display* d, unsigned long keysym) {
  return keysym ? XKeysymToKeycode(d, keysym) : 0;
}


}  // namespace

XTestKeyboard::XTestKeyboard(LogSink log) : log_(std::move(log)) {}

std::optional<KeyCode> XTestKeyboard::KeyForCharacter(char32_t c) const {
  Display* d = session_.Get();
  if (d == nullptr) return std::nullopt;
  auto place = FindKeysym(d, KeysymForCharacter(c));
  // A level that needs more than Shift (AltGr and the like) cannot be said
  // in a key code; the caller then plays the character itself.
  if (!place || (place->mods & ~ShiftMask) != 0) return std::nullopt;
  std::uint8_t vk = VirtualKeyForKeysym(place->base_keysym);
  if (vk == 0) return std::nullopt;
  return static_cast<vtsk::KeyCode>(vk | (place->mods & ShiftMask ? kShiftBit : 0));
}

bool XTestKeyboard::CapsLockOn() const {
  Display* d = session_.Get();
  if (d == nullptr) return false;
  XkbStateRec state;
  if (XkbGetState(d, XkbUseCoreKbd, &state) != Success) return false;
  return (state.locked_mods & LockMask) != 0;
}

void XTestKeyboard::Tap(Display* d, unsigned int keycode) {
  XTestFakeKeyEvent(d, keycode, True, CurrentTime);
  XTestFakeKeyEvent(d, keycode, False, CurrentTime);
  XSync(d, False);
}

void XTestKeyboard::SetModifiers(Display* d, Modifiers* current, Modifiers want) {
  auto set = [&](bool& now, bool wanted, unsigned long keysym) {
    if (now == wanted) return;
    unsigned int kc = KeycodeOf(d, keysym);
    if (kc) XTestFakeKeyEvent(d, kc, wanted ? True : False, CurrentTime);
    now = wanted;
  };
  set(current->shift, want.shift, XK_Shift_L);
  set(current->ctrl, want.ctrl, XK_Control_L);
  set(current->alt, want.alt, XK_Alt_L);
}

void XTestKeyboard::TypeCharacter(Display* d, char32_t c) {
  unsigned long keysym = KeysymForCharacter(c);
  XkbStateRec state;
  XkbGetState(d, XkbUseCoreKbd, &state);
  bool caps = (state.locked_mods & LockMask) != 0;
  // The character comes out as written, whatever Caps Lock says.
  if (caps) XkbLockModifiers(d, XkbUseCoreKbd, LockMask, 0);

  if (auto place = FindKeysym(d, keysym)) {
    std::vector<unsigned int> held;
    if (place->mods & ShiftMask) held.push_back(KeycodeOf(d, XK_Shift_L));
    if (place->mods & Mod5Mask) held.push_back(KeycodeOf(d, XK_ISO_Level3_Shift));
    bool all_found = true;
    for (unsigned int kc : held) all_found = all_found && kc != 0;
    if (all_found && (place->mods & ~(ShiftMask | Mod5Mask)) == 0) {
      for (unsigned int kc : held) XTestFakeKeyEvent(d, kc, True, CurrentTime);
      Tap(d, place->keycode);
      for (auto it = held.rbegin(); it != held.rend(); ++it) {
        XTestFakeKeyEvent(d, *it, False, CurrentTime);
      }
      if (caps) XkbLockModifiers(d, XkbUseCoreKbd, LockMask, LockMask);
      XSync(d, False);
      return;
    }
  }

  // Not on the keymap: type it through a spare keycode bound to it.
  unsigned int spare = SpareKeyFor(d, c, keysym);
  if (spare == 0) {
    if (log_) log_("keystrokes: no spare key to type U+" + std::to_string(unsigned(c)));
  } else {
    Tap(d, spare);
  }
  if (caps) XkbLockModifiers(d, XkbUseCoreKbd, LockMask, LockMask);
  XSync(d, False);
}

XTestKeyboard::~XTestKeyboard() {
  if (spares_.empty()) return;
  Display* d = session_.Get();
  if (d == nullptr) return;
  // Give receivers time to read the last characters before the keys empty.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  KeySym none[2] = {NoSymbol, NoSymbol};
  for (const SpareBinding& b : spares_) {
    XChangeKeyboardMapping(d, static_cast<int>(b.keycode), 2, none, 1);
  }
  XSync(d, False);
}

unsigned int XTestKeyboard::SpareKeyFor(Display* d, char32_t c, unsigned long keysym) {
  using Clock = std::chrono::steady_clock;
  auto bound_to = [&](unsigned int kc) {
    int per = 0;
    KeySym* syms = XGetKeyboardMapping(d, static_cast<::KeyCode>(kc), 1, &per);
    KeySym first = syms && per > 0 ? syms[0] : NoSymbol;
    if (syms) XFree(syms);
    return first;
  };
  for (SpareBinding& b : spares_) {
    // Still ours (another program may have taken the keycode meanwhile)?
    if (b.character == c && bound_to(b.keycode) == keysym) {
      b.used = Clock::now();
      return b.keycode;
    }
  }
  // A keycode with no symbols that we have not bound, else the one we used
  // least recently.
  int min_kc, max_kc, per_kc;
  XDisplayKeycodes(d, &min_kc, &max_kc);
  KeySym* map =
      XGetKeyboardMapping(d, static_cast<::KeyCode>(min_kc), max_kc - min_kc + 1, &per_kc);
  unsigned int chosen = 0;
  for (int kc = max_kc; kc >= min_kc && chosen == 0 && map; --kc) {
    bool empty = true;
    for (int i = 0; i < per_kc; ++i) empty = empty && map[(kc - min_kc) * per_kc + i] == NoSymbol;
    if (empty) chosen = static_cast<unsigned int>(kc);
  }
  if (map) XFree(map);
  auto reused = spares_.end();
  if (chosen == 0) {
    reused = std::min_element(spares_.begin(), spares_.end(),
                              [](const SpareBinding& a, const SpareBinding& b) {
                                return a.used < b.used;
                              });
    if (reused == spares_.end()) return 0;
    chosen = reused->keycode;
    // Its last character may still be on its way to a receiver.
    std::this_thread::sleep_until(reused->used + std::chrono::milliseconds(250));
  }
  KeySym bound[2] = {keysym, keysym};
  XChangeKeyboardMapping(d, static_cast<int>(chosen), 2, bound, 1);
  XSync(d, False);
  // Receivers re-read the keymap when told it changed; let them before the
  // key arrives (shorter waits lose characters in Qt receivers).
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  if (reused != spares_.end()) {
    *reused = SpareBinding{c, chosen, Clock::now()};
  } else {
    spares_.push_back(SpareBinding{c, chosen, Clock::now()});
  }
  return chosen;
}

Status XTestKeyboard::Play(std::span<const PlaybackEntry> batch) {
  if (batch.size() > kMaxPending) {
    return Status::Error(ErrorCode::kOther, "keystroke queue full (more than 1024 keys pending)");
  }
  std::string why;
  Display* d = session_.Get(&why);
  if (d == nullptr) {
    if (log_) log_("keystrokes refused: " + why);
    return Status::Error(ErrorCode::kOther, why);
  }
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(d, &event_base, &error_base, &major, &minor)) {
    return Status::Error(ErrorCode::kOther, "the X server refuses synthetic input (no XTEST)");
  }
  XkbStateRec state;
  XkbGetState(d, XkbUseCoreKbd, &state);
  const Modifiers initial{(state.base_mods & ShiftMask) != 0, (state.base_mods & ControlMask) != 0,
                          (state.base_mods & Mod1Mask) != 0};
  Modifiers current = initial;
  for (const PlaybackEntry& entry : batch) {
    if (entry.character != 0) {
      SetModifiers(d, &current, Modifiers{});
      TypeCharacter(d, entry.character);
      continue;
    }
    Modifiers want{(entry.code & kShiftBit) != 0, (entry.code & kCtrlBit) != 0,
                   (entry.code & kAltBit) != 0};
    SetModifiers(d, &current, want);
    // The mouse-button codes have no key on X: nothing is pressed for them.
    unsigned int kc = KeycodeOf(d, KeysymForVirtualKey(entry.code & 0xFF));
    if (kc != 0) {
      Tap(d, kc);
    } else {
      XSync(d, False);
    }
  }
  SetModifiers(d, &current, initial);
  XSync(d, False);
  return {};
}

}  // namespace vtsk
