/*
 * Converts stored text to setting values and lists every setting with its in-memory value, walking
 * Settings::ForEachKey so the listing follows AllSettings' order.
 */
#include "settings/settings.h"

#include <algorithm>
#include <climits>

namespace vtsk {

std::int32_t StoredNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capping at 2^32 on each digit keeps the long long from overflowing on any run of digits; the
    // clamp below then gives the 32-bit limit, so "-99999999999" reads as INT32_MIN.
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::string TextSetting::FromStored(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::int32_t MaxClipboardEntries::FromStored(std::string_view text) {
  // Blank or all-space text gives 50; an explicit "0" stays 0, meaning no limit.
  if (TextSetting::FromStored(text).empty()) return 50;
  return StoredNumber(text);
}

std::uint8_t BurstSize::FromStored(std::string_view text) {
  // A byte in memory: values it cannot hold are taken to its nearest end
  // rather than wrapped (300 would otherwise become 44).
  const std::int32_t v = StoredNumber(text);
  if (v <= 0) return 7;
  return static_cast<std::uint8_t>(std::min(v, 255));
}

std::int32_t MaxWindows::FromStored(std::string_view text) {
  if (TextSetting::FromStored(text).empty()) return 100;
  return StoredNumber(text);
}

std::vector<SettingLine> ListSettings(const Settings& settings) {
  std::vector<SettingLine> lines;
  Settings::ForEachKey([&]<typename K>() {
    lines.push_back({std::string(K::kKey), SettingText<K>(settings)});
  });
  return lines;
}

std::string FormatSettingsListing(const Settings& settings) {
  const std::vector<SettingLine> lines = ListSettings(settings);
  size_t width = 0;
  for (const SettingLine& line : lines) width = std::max(width, line.key.size());
  std::string text;
  for (const SettingLine& line : lines) {
    text += line.key;
    // Pads each key to the longest one so the " = " columns line up.
    text.append(width - line.key.size(), ' ');
    text += " = ";
    text += line.value;
    text += '\n';
  }
  return text;
}

}  // namespace vtsk
