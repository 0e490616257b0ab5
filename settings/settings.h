#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "settings/setting_keys.h"

namespace vtsk {

template <typename... Keys>
struct SettingList {};

// Every setting held in memory, in the order the settings table lists them.
using AllSettings =
    SettingList<HistoryExpires, RemoveUncompleted, StartUpSchedule, StartUpToDo,
                StartUpContacts, StartUpClipboardSaver, StartUpMinimized,
                StartUpActive, LogEvents, FullSchedule, NoTray, MaximizeOnRun,
                UseModalMessage, UseExternalMessage, UseWinMessage,
                MonitorClipboard, MaxClipboardEntries, RepeatAlarmInterval,
                ScriptingDelay, BurstSize, DateFormat, MultiUser, UserID,
                LastWAVFile, Debug, MonitorWindows, MaxWindows, CurrentUser>;

// The text GetConfig is given as its default for the key ("" for most).
template <typename K>
constexpr std::string_view StoredDefault() {
  if constexpr (requires { K::kDefault; }) {
    return K::kDefault;
  } else {
    return {};
  }
}

// What a setting holds when nothing is stored anywhere.
template <typename K>
typename K::Value DefaultValue() {
  return K::FromStored(StoredDefault<K>());
}

template <typename List>
class SettingsOf;

// The program's preferences as one value: filled by LoadSettings, edited by
// the settings window, handed (by reference) to whoever reads them. A
// fresh object holds every default.
//
//   settings.Get<ScriptingDelay>()        -> int32_t
//   settings.Set<LogEvents>(true);
template <typename... Keys>
class SettingsOf<SettingList<Keys...>> {
 public:
  SettingsOf() : values_(DefaultValue<Keys>()...) {}

  template <typename K>
  const typename K::Value& Get() const {
    return std::get<IndexOf<K>()>(values_);
  }
  template <typename K>
  void Set(typename K::Value value) {
    std::get<IndexOf<K>()>(values_) = std::move(value);
  }

  // Calls f.template operator()<K>() for every key in table order.
  template <typename F>
  static void ForEachKey(F&& f) {
    (f.template operator()<Keys>(), ...);
  }

  friend bool operator==(const SettingsOf&, const SettingsOf&) = default;

 private:
  template <typename K>
  static constexpr std::size_t IndexOf() {
    constexpr bool matches[] = {std::is_same_v<K, Keys>...};
    for (std::size_t i = 0; i < sizeof...(Keys); ++i) {
      if (matches[i]) return i;
    }
    static_assert((std::is_same_v<K, Keys> || ...), "not a setting of this list");
    return 0;
  }

  std::tuple<typename Keys::Value...> values_;
};

using Settings = SettingsOf<AllSettings>;

// The in-memory value of one setting as text: flags "1"/"0" (the flag
// itself, not the inverted stored form), numbers in decimal, texts as held.
template <typename K>
std::string SettingText(const Settings& settings) {
  const auto& value = settings.Get<K>();
  if constexpr (std::is_same_v<typename K::Value, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::is_same_v<typename K::Value, std::string>) {
    return value;
  } else {
    return std::to_string(static_cast<long long>(value));
  }
}

struct SettingLine {
  std::string key;
  std::string value;
  friend bool operator==(const SettingLine&, const SettingLine&) = default;
};

// Every setting key with its current value, in table order.
std::vector<SettingLine> ListSettings(const Settings& settings);

// The listing as text, one "key = value" line per setting, keys aligned.
std::string FormatSettingsListing(const Settings& settings);

}  // namespace vtsk
