/*
 * Moves settings between the Settings object, the ConfigStore and the INI files. Each key type K
 * supplies kKey, kStore, FromStored and ToStored, and may supply kWidth; the Load and Save
 * templates handle one key, and LoadSettings calls them in a fixed order, setting CurrentUser in
 * the middle because it depends on MultiUser and UserID read before it. SaveSettings writes
 * through BatchWriter inside one database transaction when it can open one and shows failures only
 * after it ends. LoadIniSwitches and ReadAdvanceWarningDefaults read INI files directly, bypassing
 * the store.
 */
#include "settings/load_settings.h"

#include <pwd.h>
#include <unistd.h>

#include "settings/ini_file.h"
#include "store/text_fit.h"

namespace vtsk {
namespace {

// Only key types that declare kWidth are cut by FitText; others pass through unchanged, and the
// choice is made at compile time.
template <typename K>
typename K::Value FitValue(typename K::Value value) {
  if constexpr (requires { K::kWidth; }) FitText(value, K::kWidth);
  return value;
}

// Reads one key through GetConfig with the key's fallback file and its
// stored default, and converts it.
template <typename K>
void Load(ConfigStore& config, Settings* settings) {
  // Any other store kind fails to compile here.
  static_assert(K::kStore == SettingStore::kStore ||
                K::kStore == SettingStore::kStoreWinIni);
  // kStoreWinIni keys pass an empty file name; every other key falls back to kProgramIniFile.
  const std::string_view ini =
      K::kStore == SettingStore::kStoreWinIni ? std::string_view() : kProgramIniFile;
  const std::string text = config.GetConfig(K::kKey, StoredDefault<K>(), ini);
  // FromStored converts first and FitValue cuts the converted value, so the width applies to what
  // is kept in Settings.
  settings->Set<K>(FitValue<K>(K::FromStored(text)));
}

template <typename K>
Status Save(ConfigStore& config, const Settings& settings) {
  // Goes through PutConfig, which shows its own failure; SaveSettings uses it only for DateFormat.
  return config.PutConfig(K::kKey, K::ToStored(settings.Get<K>()), kProgramIniFile);
}

// The writes of the settings window's OK. Inside the batch's transaction
// they show nothing and keep the first failure with its key; outside one
// each goes through PutConfig, which shows its own failure.
struct BatchWriter {
  ConfigStore& config;
  // Whether SaveSettings holds its own transaction; then WriteConfig is used, otherwise PutConfig.
  bool batch;
  // The first failing status and its key; later failures are dropped.
  Status first;
  std::string first_key;

  template <typename K>
  void Save(const Settings& settings) {
    const std::string value = K::ToStored(settings.Get<K>());
    Status s = batch ? config.WriteConfig(K::kKey, value)
                     : config.PutConfig(K::kKey, value, kProgramIniFile);
    if (first.ok() && !s.ok()) {
      first = std::move(s);
      first_key = std::string(K::kKey);
    }
  }
  // A comma fold, so the keys are written strictly left to right in the listed order.
  template <typename... Keys>
  void SaveAll(const Settings& settings) {
    (Save<Keys>(settings), ...);
  }
};

}  // namespace

// getlogin_r is tried first; it can fail, for example without a controlling terminal or with a
// name longer than the 256-byte buffer, and then the password entry of the effective user id is
// used. An empty name from either source counts as none.
std::optional<std::string> SystemLoginName() {
  char name[256];
  if (::getlogin_r(name, sizeof name) == 0 && name[0] != '\0') return std::string(name);
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 &&
      found != nullptr && found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return std::string(found->pw_name);
  }
  return std::nullopt;
}

void LoadSettings(ConfigStore& config, const LoginNameSource& login_name,
                  Settings* settings) {
  Load<HistoryExpires>(config, settings);
  Load<RemoveUncompleted>(config, settings);
  Load<StartUpSchedule>(config, settings);
  Load<StartUpToDo>(config, settings);
  Load<StartUpClipboardSaver>(config, settings);
  Load<StartUpContacts>(config, settings);
  Load<StartUpActive>(config, settings);
  Load<StartUpMinimized>(config, settings);
  Load<FullSchedule>(config, settings);
  Load<NoTray>(config, settings);
  Load<MultiUser>(config, settings);
  Load<MonitorClipboard>(config, settings);
  Load<UseExternalMessage>(config, settings);
  Load<UseModalMessage>(config, settings);
  Load<RepeatAlarmInterval>(config, settings);
  Load<LogEvents>(config, settings);
  Load<UserID>(config, settings);

  // Cleared first, so CurrentUser stays blank whenever MultiUser is off.
  settings->Set<CurrentUser>("");
  if (settings->Get<MultiUser>()) {
    // The login name is asked for only when UserID is blank and a source was given; it is fitted
    // to UserID's width but not stored here.
    if (settings->Get<UserID>().empty() && login_name) {
      if (std::optional<std::string> name = login_name()) {
        settings->Set<UserID>(FitValue<UserID>(*name));
      }
    }
    // CurrentUser is fitted to its own width, which can cut the name further than UserID's did.
    settings->Set<CurrentUser>(FitValue<CurrentUser>(settings->Get<UserID>()));
  }

  Load<MaximizeOnRun>(config, settings);
  Load<ScriptingDelay>(config, settings);
  Load<BurstSize>(config, settings);
  Load<DateFormat>(config, settings);
  Load<UseWinMessage>(config, settings);
  Load<MaxClipboardEntries>(config, settings);
}

// Debug goes through GetProfileString, so any read failure gives its empty default. WIN.INI is
// loaded once and both keys are read from that copy; a failed load leaves it empty.
void LoadIniSwitches(const Paths& paths, Settings* settings) {
  const std::string vtsk_ini = IniPath(paths, kProgramIniFile);
  settings->Set<Debug>(
      Debug::FromStored(GetProfileString(vtsk_ini, kSettingsSection, Debug::kKey)));

  const std::string win_ini = IniPath(paths, {});
  IniFile ini;
  (void)IniFile::Load(win_ini, &ini);   // unreadable reads as empty
  const std::string monitor = FitValue<MonitorWindows>(
      MonitorWindows::FromStored(ini.Get("Vantaskel", MonitorWindows::kKey).value_or("")));
  settings->Set<MonitorWindows>(monitor);
  // MaxWindows takes its default first and is read from the file only when Monitor Windows is not
  // blank.
  settings->Set<MaxWindows>(DefaultValue<MaxWindows>());
  if (!monitor.empty()) {
    settings->Set<MaxWindows>(
        MaxWindows::FromStored(ini.Get("Vantaskel", MaxWindows::kKey).value_or("")));
  }
}

Status SaveSettings(ConfigStore& config, std::string_view date_format_when_opened,
                    Settings* settings) {
  // One transaction for the batch; when it cannot be had, the keys are
  // still written one by one. Inside the batch a failed write is not shown
  // at once: the first one is shown after the transaction has ended, so
  // that no box waits for the user with the store's write lock held.
  Database& db = config.database();
  // A transaction is begun only when none is open; with an outer one, or when Begin fails, each
  // write goes through PutConfig.
  const bool batch = !db.InTransaction() && db.Begin(2).ok();
  BatchWriter writer{config, batch};

  writer.SaveAll<HistoryExpires, RemoveUncompleted, StartUpSchedule, StartUpToDo,
                 StartUpClipboardSaver, StartUpContacts, StartUpActive, StartUpMinimized,
                 FullSchedule, NoTray, MaximizeOnRun, UseExternalMessage, MultiUser, UserID,
                 LogEvents, MonitorClipboard, UseModalMessage, MaxClipboardEntries>(*settings);

  // The interval is rewritten in `settings` itself before the write, so the caller keeps the value
  // that was stored.
  settings->Set<RepeatAlarmInterval>(
      RepeatAlarmInterval::ForSaving(settings->Get<RepeatAlarmInterval>()));
  writer.Save<RepeatAlarmInterval>(*settings);

  writer.Save<ScriptingDelay>(*settings);
  writer.Save<BurstSize>(*settings);
  Status first = std::move(writer.first);
  if (batch) {
    // A failed commit is rolled back. A write failure is shown in preference to a commit failure,
    // so at most one box appears, and only after the transaction has ended.
    Status committed = db.Commit();
    if (!committed.ok()) (void)db.Rollback();
    if (!first.ok()) {
      config.dialogs().Show(WriteErrorMessage(writer.first_key, first));
    } else if (!committed.ok()) {
      config.dialogs().Show(WriteErrorMessage("", committed));
      first = std::move(committed);
    }
  }
  auto keep = [&](Status s) {
    if (first.ok() && !s.ok()) first = std::move(s);
  };
  // Read back after the transaction, so `settings` holds these two values with the conversions
  // Load applies.
  Load<ScriptingDelay>(config, settings);
  Load<BurstSize>(config, settings);

  // The opened code goes through the same FromStored conversion, so both sides compare in one
  // form; the box appears before DateFormat is written.
  if (settings->Get<DateFormat>() != TextSetting::FromStored(date_format_when_opened)) {
    config.dialogs().Message(std::string(kDateFormatChangedMessage), "Information",
                             DialogIcon::kInformation);
  }
  // Written after the batch on its own; its failure is returned only when nothing failed earlier.
  keep(Save<DateFormat>(config, *settings));
  return first;
}

AdvanceWarningDefaults ReadAdvanceWarningDefaults(const Paths& paths) {
  IniFile ini;
  (void)IniFile::Load(IniPath(paths, kProgramIniFile), &ini);
  AdvanceWarningDefaults defaults;
  // The load result is ignored, so a missing or unreadable file leaves each field to the
  // conversion of a missing value; Active counts as set when its converted text is not empty.
  defaults.active = !TextSetting::FromStored(ini.Get("Warning", "Active").value_or("")).empty();
  defaults.days = StoredNumber(ini.Get("Warning", "Date").value_or(""));
  defaults.hundredths = StoredNumber(ini.Get("Warning", "Time").value_or(""));
  return defaults;
}

Status WriteVersion(ConfigStore& config, std::string_view version_text) {
  return config.PutConfig(kVersionKey, version_text, kProgramIniFile);
}

}  // namespace vtsk
