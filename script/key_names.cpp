#include "script/key_names.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "script/text_fields.h"

namespace vtsk {
namespace {

// Unmodified forms a base key has besides its modified ones.
enum PlainForm : unsigned {
  kNoPlain = 0,
  kWithKeySuffix = 1,  // "AKey", "EnterKey"
  kWithKeyPrefix = 2,  // "Key0", "KeyPad0"
  kBare = 4,           // "F1", "Tab", "MouseLeft"
};

struct BaseKey {
  std::string name;
  KeyCode code;
  unsigned forms;
};

struct Prefix {
  std::string_view name;
  KeyCode bits;
};

constexpr std::array<Prefix, 6> kPrefixes = {{
    {"Shift", kShiftBit},
    {"Ctrl", kCtrlBit},
    {"Alt", kAltBit},
    {"CtrlShift", kCtrlBit | kShiftBit},
    {"CtrlAlt", kCtrlBit | kAltBit},
    {"AltShift", kAltBit | kShiftBit},
}};

struct NamedBase {
  std::string_view name;
  KeyCode code;
  unsigned forms;
};

// The base keys that are not generated from a run of codes.
constexpr std::array<NamedBase, 28> kNamedBases = {{
    {"Ast", 0x6A, kWithKeySuffix},     {"Plus", 0x6B, kWithKeySuffix},
    {"Minus", 0x6D, kWithKeySuffix},   {"Decimal", 0x6E, kWithKeySuffix},
    {"Slash", 0x6F, kWithKeySuffix},   {"BS", 0x08, kWithKeySuffix},
    {"Tab", 0x09, kWithKeySuffix | kBare},
    {"Enter", 0x0D, kWithKeySuffix | kBare},
    {"Pause", 0x13, kWithKeySuffix},
    {"Esc", 0x1B, kWithKeySuffix | kBare},
    {"Space", 0x20, kWithKeySuffix | kBare},
    {"PgUp", 0x21, kWithKeySuffix},    {"PgDn", 0x22, kWithKeySuffix},
    {"End", 0x23, kWithKeySuffix},     {"Home", 0x24, kWithKeySuffix},
    {"Left", 0x25, kWithKeySuffix | kBare},
    {"Up", 0x26, kWithKeySuffix | kBare},
    {"Right", 0x27, kWithKeySuffix | kBare},
    {"Down", 0x28, kWithKeySuffix | kBare},
    {"Print", 0x2C, kWithKeySuffix},   {"Insert", 0x2D, kWithKeySuffix},
    {"Delete", 0x2E, kWithKeySuffix},
    {"MouseLeft", 0x01, kBare},        {"MouseRight", 0x02, kBare},
    {"MouseCenter", 0x03, kBare},      {"MouseLeft2", 0x05, kBare},
    {"MouseRight2", 0x06, kBare},      {"MouseCenter2", 0x07, kBare},
}};

// Caps Lock has an unmodified name only.
constexpr NamedBase kCapsLock = {"CapsLockKey", kCapsLockVk, kNoPlain};

std::vector<BaseKey> BaseKeys() {
  std::vector<BaseKey> keys;
  for (int i = 0; i < 10; ++i)
    keys.push_back({std::string(1, char('0' + i)), KeyCode(0x30 + i), kWithKeyPrefix});
  for (int i = 0; i < 26; ++i)
    keys.push_back({std::string(1, char('A' + i)), KeyCode(0x41 + i), kWithKeySuffix});
  for (int i = 0; i < 12; ++i)
    keys.push_back({"F" + std::to_string(i + 1), KeyCode(0x70 + i), kWithKeySuffix | kBare});
  for (int i = 0; i < 10; ++i)
    keys.push_back({"Pad" + std::to_string(i), KeyCode(0x60 + i), kWithKeyPrefix});
  for (const NamedBase& b : kNamedBases) keys.push_back({std::string(b.name), b.code, b.forms});
  return keys;
}

// Which lookup table a name (already upper-cased) belongs to.
enum Group { kKeyGroup, kCtrlGroup, kAltGroup, kShiftGroup, kOtherGroup, kGroupCount };

Group GroupOf(std::string_view upper) {
  const std::string_view first = upper.substr(0, 3);
  if (first == "KEY") return kKeyGroup;
  if (first == "CTR") return kCtrlGroup;
  if (first == "ALT") return kAltGroup;
  if (first == "SHI") return kShiftGroup;
  return kOtherGroup;
}

struct Tables {
  std::vector<KeyName> unmodified;
  std::vector<KeyName> modified;
  std::array<std::unordered_map<std::string, KeyCode>, kGroupCount> lookup;

  Tables() {
    const std::vector<BaseKey> bases = BaseKeys();
    for (const BaseKey& b : bases) {
      if (b.forms & kWithKeySuffix) unmodified.push_back({b.name + "Key", b.code});
      if (b.forms & kWithKeyPrefix) unmodified.push_back({"Key" + b.name, b.code});
      if (b.forms & kBare) unmodified.push_back({b.name, b.code});
    }
    unmodified.push_back({std::string(kCapsLock.name), kCapsLock.code});
    for (const Prefix& p : kPrefixes)
      for (const BaseKey& b : bases)
        modified.push_back({std::string(p.name) + b.name, KeyCode(p.bits | b.code)});
    for (const auto* list : {&unmodified, &modified})
      for (const KeyName& k : *list) {
        const std::string upper = UpperAscii(k.name);
        lookup[GroupOf(upper)].emplace(upper, k.code);
      }
  }
};

const Tables& KeyTables() {
  static const Tables tables;  // immutable, built from the constants above
  return tables;
}

}  // namespace

std::span<const KeyName> UnmodifiedKeyNames() { return KeyTables().unmodified; }
std::span<const KeyName> ModifiedKeyNames() { return KeyTables().modified; }

std::optional<KeyCode> LookupKeyName(std::string_view name) {
  const std::string upper = UpperAscii(TrimRight(name));
  const auto& table = KeyTables().lookup[GroupOf(upper)];
  if (auto it = table.find(upper); it != table.end()) return it->second;
  return std::nullopt;
}

}  // namespace vtsk
