#include "settings/load_settings.h"

#include <pwd.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "settings/ini_file.h"
#include "store/text_fit.h"

namespace vtsk {
namespace {

template <typename K>
typename K::Value FitValue(typename K::Value value) {
  if constexpr (requires { K::kWidth; }) FitText(value, K::kWidth);
  return value;
}

// Reads one key through GetConfig with the key's fallback file and its
// stored default, and converts it.
template <typename K>
void Load(ConfigStore& config, Settings* settings) {
  static_assert(K::kStore == SettingStore::kStore ||
                K::kStore == SettingStore::kStoreWinIni);
  const std::string_view ini =
      K::kStore == SettingStore::kStoreWinIni ? std::string_view() : kProgramIniFile;
  const std::string text = config.GetConfig(K::kKey, StoredDefault<K>(), ini);
  settings->Set<K>(FitValue<K>(K::FromStored(text)));
}

// The failed writes of a batch, shown once its transaction has ended.
struct WriteFailures {
  std::vector<std::pair<std::string_view, Status>> failed;
  Status First() const { return failed.empty() ? Status() : failed.front().second; }
};

template <typename K>
void Save(ConfigStore& config, const Settings& settings, WriteFailures* failures) {
  Status s = config.WriteConfig(K::kKey, K::ToStored(settings.Get<K>()));
  if (!s.ok()) failures->failed.emplace_back(K::kKey, std::move(s));
}

template <typename... Keys>
void SaveAll(ConfigStore& config, const Settings& settings, WriteFailures* failures) {
  (Save<Keys>(config, settings, failures), ...);
}

}  // namespace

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

  settings->Set<CurrentUser>("");
  if (settings->Get<MultiUser>()) {
    if (settings->Get<UserID>().empty() && login_name) {
      if (std::optional<std::string> name = login_name()) {
        settings->Set<UserID>(FitValue<UserID>(*name));
      }
    }
    settings->Set<CurrentUser>(FitValue<CurrentUser>(settings->Get<UserID>()));
  }

  Load<MaximizeOnRun>(config, settings);
  Load<ScriptingDelay>(config, settings);
  Load<BurstSize>(config, settings);
  Load<DateFormat>(config, settings);
  Load<UseWinMessage>(config, settings);
  Load<MaxClipboardEntries>(config, settings);
}

Status LoadIniSwitches(const Paths& paths, Settings* settings) {
  IniFile vtsk_ini;
  Status first = IniFile::Load(IniPath(paths, kProgramIniFile), &vtsk_ini);
  settings->Set<Debug>(
      Debug::FromStored(vtsk_ini.Get(kSettingsSection, Debug::kKey).value_or("")));

  IniFile ini;
  if (Status s = IniFile::Load(IniPath(paths, {}), &ini); !s.ok() && first.ok()) {
    first = std::move(s);   // read as empty
  }
  const std::string monitor = FitValue<MonitorWindows>(
      MonitorWindows::FromStored(ini.Get("Vantaskel", MonitorWindows::kKey).value_or("")));
  settings->Set<MonitorWindows>(monitor);
  settings->Set<MaxWindows>(DefaultValue<MaxWindows>());
  if (!monitor.empty()) {
    settings->Set<MaxWindows>(
        MaxWindows::FromStored(ini.Get("Vantaskel", MaxWindows::kKey).value_or("")));
  }
  return first;
}

Status SaveSettings(ConfigStore& config, std::string_view date_format_when_opened,
                    Settings* settings) {
  // One transaction for the batch; when it cannot be had, the keys are
  // still written one by one. No box is shown until the transaction is
  // over: a box waits for the user, and the transaction would hold the
  // store's write lock (and take in whatever else is written meanwhile)
  // for as long as it is up.
  Database& db = config.database();
  const bool batch = !db.InTransaction() && db.Begin(2).ok();

  WriteFailures failures;
  SaveAll<HistoryExpires, RemoveUncompleted, StartUpSchedule, StartUpToDo,
          StartUpClipboardSaver, StartUpContacts, StartUpActive, StartUpMinimized,
          FullSchedule, NoTray, MaximizeOnRun, UseExternalMessage, MultiUser, UserID,
          LogEvents, MonitorClipboard, UseModalMessage, MaxClipboardEntries>(config, *settings,
                                                                             &failures);
  settings->Set<RepeatAlarmInterval>(
      RepeatAlarmInterval::ForSaving(settings->Get<RepeatAlarmInterval>()));
  Save<RepeatAlarmInterval>(config, *settings, &failures);
  Save<ScriptingDelay>(config, *settings, &failures);
  Save<BurstSize>(config, *settings, &failures);

  Status commit_failure;
  if (batch) {
    if (Status s = db.Commit(); !s.ok()) {
      (void)db.Rollback();
      commit_failure = std::move(s);
    }
  }
  for (const auto& [key, status] : failures.failed) config.ShowWriteError(key, status);
  Status first = failures.First();
  if (!commit_failure.ok()) {
    config.ShowWriteError("", commit_failure);
    if (first.ok()) first = commit_failure;
  }
  auto keep = [&](Status s) {
    if (first.ok() && !s.ok()) first = std::move(s);
  };

  Load<ScriptingDelay>(config, settings);
  Load<BurstSize>(config, settings);

  if (settings->Get<DateFormat>() != TextSetting::FromStored(date_format_when_opened)) {
    config.dialogs().Message(std::string(kDateFormatChangedMessage), "Information",
                             DialogIcon::kInformation);
  }
  keep(config.PutConfig(DateFormat::kKey, DateFormat::ToStored(settings->Get<DateFormat>()),
                        kProgramIniFile));
  return first;
}

AdvanceWarningDefaults ReadAdvanceWarningDefaults(const Paths& paths) {
  IniFile ini;
  (void)IniFile::Load(IniPath(paths, kProgramIniFile), &ini);
  AdvanceWarningDefaults defaults;
  defaults.active = !TextSetting::FromStored(ini.Get("Warning", "Active").value_or("")).empty();
  defaults.days = StoredNumber(ini.Get("Warning", "Date").value_or(""));
  defaults.hundredths = StoredNumber(ini.Get("Warning", "Time").value_or(""));
  return defaults;
}

Status WriteVersion(ConfigStore& config, std::string_view version_text) {
  return config.PutConfig(kVersionKey, version_text, kProgramIniFile);
}

}  // namespace vtsk
