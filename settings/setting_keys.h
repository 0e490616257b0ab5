#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vtsk {

// Where a setting's value persists.
enum class SettingStore {
  kStore,         // Configuration table, falling back to VTSK.INI [Settings]
  kStoreWinIni,   // Configuration table, falling back to WIN.INI [Settings]
  kVtskIni,       // VTSK.INI [Settings] only
  kWinIniVantaskel,  // WIN.INI [Vantaskel] only
  kMemory,        // never stored
};

// The usual text-to-number reading of stored values: blanks, an optional
// sign, then the leading digits; anything else (and blank) reads as 0.
// Values beyond 32 bits are held at the nearest 32-bit limit.
std::int32_t StoredNumber(std::string_view text);

// A setting is a type: its key string, its value type, its default and its
// conversions live in one place, shared by LoadSettings, the settings
// window, the INI fallback and the `vtsk config` listing.
//
//   FromStored(text): the in-memory value for the text GetConfig returned
//                     ("" when nothing is stored; FromStored("") is the
//                     default).
//   ToStored(value):  the text PutConfig writes.
template <typename T>
struct Setting {
  using Value = T;
  static constexpr SettingStore kStore = SettingStore::kStore;
};

struct FlagSetting : Setting<bool> {
  static bool FromStored(std::string_view text) { return StoredNumber(text) != 0; }
  static std::string ToStored(bool value) { return value ? "1" : "0"; }
};

// The table holds 1 minus the flag, so an empty table means "on".
struct InvertedFlagSetting : Setting<bool> {
  static bool FromStored(std::string_view text) { return 1 - StoredNumber(text) != 0; }
  static std::string ToStored(bool value) { return value ? "0" : "1"; }
};

struct NumberSetting : Setting<std::int32_t> {
  static std::int32_t FromStored(std::string_view text) { return StoredNumber(text); }
  static std::string ToStored(std::int32_t value) { return std::to_string(value); }
};

// Text settings hold at most kWidth characters, trailing blanks removed.
struct TextSetting : Setting<std::string> {
  static std::string FromStored(std::string_view text);  // trailing blanks removed
  static std::string ToStored(const std::string& value) { return value; }
};

#define VTSK_SETTING_KEY(name) static constexpr std::string_view kKey = name

// Days after which history copies are removed; 0 keeps them forever. Held
// within 0..kMax whether read or written: a huge value (or a negative one
// edited into the table) would otherwise make the expiry date run past the
// calendar and remove every history copy at once. 100 years is far beyond
// any real use.
struct HistoryExpires : NumberSetting {
  VTSK_SETTING_KEY("HistoryExpires");
  static constexpr std::int32_t kMin = 0, kMax = 36500;
  static std::int32_t Clamped(std::int32_t value) {
    return value < kMin ? kMin : value > kMax ? kMax : value;
  }
  static std::int32_t FromStored(std::string_view text) { return Clamped(StoredNumber(text)); }
  static std::string ToStored(std::int32_t value) {
    return NumberSetting::ToStored(Clamped(value));
  }
};
struct RemoveUncompleted : FlagSetting { VTSK_SETTING_KEY("RemoveUncompleted"); };
struct StartUpSchedule : InvertedFlagSetting { VTSK_SETTING_KEY("StartUpSchedule"); };
struct StartUpToDo : FlagSetting { VTSK_SETTING_KEY("StartUpToDo"); };
struct StartUpContacts : FlagSetting { VTSK_SETTING_KEY("StartUpContacts"); };
struct StartUpClipboardSaver : FlagSetting { VTSK_SETTING_KEY("StartUpClipboardSaver"); };
struct StartUpMinimized : FlagSetting { VTSK_SETTING_KEY("StartUpMinimized"); };
struct StartUpActive : InvertedFlagSetting { VTSK_SETTING_KEY("StartUpActive"); };
struct LogEvents : FlagSetting { VTSK_SETTING_KEY("LogEvents"); };
struct FullSchedule : FlagSetting { VTSK_SETTING_KEY("FullSchedule"); };
struct NoTray : FlagSetting { VTSK_SETTING_KEY("NoTray"); };
struct MaximizeOnRun : FlagSetting { VTSK_SETTING_KEY("MaximizeOnRun"); };
struct UseModalMessage : FlagSetting { VTSK_SETTING_KEY("UseModalMessage"); };
struct UseExternalMessage : FlagSetting { VTSK_SETTING_KEY("UseExternalMessage"); };
struct UseWinMessage : FlagSetting { VTSK_SETTING_KEY("UseWinMessage"); };
struct MonitorClipboard : FlagSetting { VTSK_SETTING_KEY("MonitorClipboard"); };

// 0 means no limit; 50 when nothing is stored.
struct MaxClipboardEntries : NumberSetting {
  VTSK_SETTING_KEY("MaxClipboardEntries");
  static constexpr std::int32_t kMin = 0, kMax = 999999;
  static std::int32_t FromStored(std::string_view text);
};

// Seconds between repeated alarms, 0 = no repeat. Anything else below 5
// (1 to 4, and a negative value edited into the table) is saved as 5, so the
// stored value is always 0 or at least 5.
struct RepeatAlarmInterval : NumberSetting {
  VTSK_SETTING_KEY("RepeatAlarmInterval");
  static constexpr std::int32_t kMin = 0, kMax = 3600;
  static std::int32_t ForSaving(std::int32_t value) {
    return value != 0 && value < 5 ? 5 : value;
  }
  static std::string ToStored(std::int32_t value) {
    return NumberSetting::ToStored(ForSaving(value));
  }
};

// Hundredths of a second between send groups; never below 50.
struct ScriptingDelay : NumberSetting {
  VTSK_SETTING_KEY("ScriptingDelay");
  static constexpr std::int32_t kMin = 50, kMax = 250;
  static std::int32_t FromStored(std::string_view text) {
    const std::int32_t v = StoredNumber(text);
    return v < kMin ? kMin : v;
  }
};

// Characters per send group, a byte; 0 (or nothing stored) means 7.
struct BurstSize : Setting<std::uint8_t> {
  VTSK_SETTING_KEY("BurstSize");
  static constexpr int kMin = 1, kMax = 10;
  static std::uint8_t FromStored(std::string_view text);
  static std::string ToStored(std::uint8_t value) { return std::to_string(value); }
};

// A date picture code, "d1" to "d18"; the GetConfig default "d3" is stored
// on first read. Its fallback file is WIN.INI.
struct DateFormat : TextSetting {
  VTSK_SETTING_KEY("DateFormat");
  static constexpr SettingStore kStore = SettingStore::kStoreWinIni;
  static constexpr int kWidth = 6;
  static constexpr std::string_view kDefault = "d3";
};

struct MultiUser : FlagSetting { VTSK_SETTING_KEY("MultiUser"); };
struct UserID : TextSetting { VTSK_SETTING_KEY("UserID"); static constexpr int kWidth = 30; };

// The alarm file chosen last (the task editor reads and writes it).
struct LastWAVFile : TextSetting { VTSK_SETTING_KEY("LastWAVFile"); static constexpr int kWidth = 255; };

// Non-zero shows diagnostic boxes during script runs. Read by the frame.
struct Debug : NumberSetting {
  VTSK_SETTING_KEY("Debug");
  static constexpr SettingStore kStore = SettingStore::kVtskIni;
};

// Non-blank turns the window monitor on. Read by the frame.
struct MonitorWindows : TextSetting {
  VTSK_SETTING_KEY("Monitor Windows");
  static constexpr SettingStore kStore = SettingStore::kWinIniVantaskel;
  static constexpr int kWidth = 80;
};

// Rows the window monitor keeps; 100 when not set.
struct MaxWindows : NumberSetting {
  VTSK_SETTING_KEY("MaxWindows");
  static constexpr SettingStore kStore = SettingStore::kWinIniVantaskel;
  static std::int32_t FromStored(std::string_view text);
};

// The user name of multi-user mode (blank otherwise); see LoadSettings.
struct CurrentUser : TextSetting {
  VTSK_SETTING_KEY("CurrentUser");
  static constexpr SettingStore kStore = SettingStore::kMemory;
  static constexpr int kWidth = 40;
};

#undef VTSK_SETTING_KEY

// Written at every start with the program's version; never read back, so
// it has no value in memory.
inline constexpr std::string_view kVersionKey = "Version";

// The program's INI file, addressed by its bare name.
inline constexpr std::string_view kProgramIniFile = "VTSK.INI";
inline constexpr std::string_view kSettingsSection = "Settings";

}  // namespace vtsk
