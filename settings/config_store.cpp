#include "settings/config_store.h"

#include <utility>

#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "store/text_fit.h"

namespace vtsk {
namespace {

// How long a settings write waits for another process's write lock.
constexpr int kConfigLockWaitSeconds = 5;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string PaddedConfigKey(std::string_view key) {
  std::string padded(key);
  CutToCharacters(padded, Configuration::kDataTypeWidth);
  size_t chars = 0;
  for (unsigned char c : padded) chars += (c & 0xC0) != 0x80;
  padded.append(Configuration::kDataTypeWidth - chars, ' ');
  return padded;
}

ConfigStore::ConfigStore(Database& database, Dialogs& dialogs, Paths paths)
    : database_(database), dialogs_(dialogs), paths_(std::move(paths)), table_(database) {}

std::string ConfigStore::GetConfig(std::string_view key, std::string_view default_value,
                                   std::string_view ini_file) {
  table_.Clear();
  table_.rec.DataType = std::string(key);
  const Status read = table_.Get(Configuration::KeyDataType);
  if (read.ok()) return TrimRight(table_.rec.DataValue);

  if (read.code() != ErrorCode::kNotFound) {
    dialogs_.Show({"Error retrieving configuration information code " +
                       PaddedConfigKey(key) + " - " + read.text(),
                   "Error!", DialogIcon::kExclamation, kButtonOk, kButtonOk});
    return std::string(default_value);
  }

  std::string value = TrimRight(IniValue(ini_file, key, default_value));
  FitText(value, Configuration::kDataValueWidth);
  if (!value.empty()) {
    table_.Clear();
    table_.rec.DataType = std::string(key);
    table_.rec.DataValue = value;
    (void)table_.Add();   // not kept this time: it is read from the INI file again
  }
  return value;
}

std::string ConfigStore::IniValue(std::string_view ini_file, std::string_view key,
                                  std::string_view default_value) {
  const std::string path = IniPath(paths_, ini_file);
  IniFile ini;
  if (Status s = IniFile::Load(path, &ini); !s.ok()) {
    ReportUnreadableIni(s);
    return std::string(default_value);
  }
  return ini.Get(kSettingsSection, key).value_or(std::string(default_value));
}

void ConfigStore::ReportUnreadableIni(const Status& load_failure) {
  if (load_failure.ok() || database_.InTransaction()) return;
  for (const std::string& text : reported_) {
    if (text == load_failure.text()) return;
  }
  reported_.push_back(load_failure.text());
  dialogs_.Show({load_failure.text() + "; its settings are not used.", "Error!",
                 DialogIcon::kExclamation, kButtonOk, kButtonOk});
}

Status ConfigStore::WriteRow(std::string_view key, const std::string& text) {
  table_.Clear();
  table_.rec.DataType = std::string(key);
  Status s = table_.Get(Configuration::KeyDataType);
  if (s.ok()) {
    if (TrimRight(table_.rec.DataValue) == TrimRight(text)) return {};   // already there
    table_.rec.DataValue = text;
    return table_.Put();
  }
  if (s.code() != ErrorCode::kNotFound) return s;
  table_.Clear();
  table_.rec.DataType = std::string(key);
  table_.rec.DataValue = text;
  return table_.Add();
}

Status ConfigStore::WriteConfig(std::string_view key, std::string_view value) {
  std::string text(value);
  CutToCharacters(text, Configuration::kDataValueWidth);
  if (database_.InTransaction()) return WriteRow(key, text);
  // Read and write under one write lock: without it two processes both find
  // the key missing and the second add fails on the unique key.
  if (Status s = database_.Begin(kConfigLockWaitSeconds); !s.ok()) return s;
  Status s = WriteRow(key, text);
  if (!s.ok()) {
    (void)database_.Rollback();
    return s;
  }
  if (s = database_.Commit(); !s.ok()) (void)database_.Rollback();
  return s;
}

void ConfigStore::ShowWriteError(std::string_view key, const Status& status) {
  dialogs_.Show({"Error writing configuration information.  Code " + PaddedConfigKey(key) +
                     " - " + status.text(),
                 "Error!", DialogIcon::kExclamation, kButtonOk, kButtonOk});
}

Status ConfigStore::PutConfig(std::string_view key, std::string_view value,
                              std::string_view /*ini_file*/) {
  const bool callers_transaction = database_.InTransaction();
  Status s = WriteConfig(key, value);
  if (!s.ok() && !callers_transaction) ShowWriteError(key, s);
  return s;
}

}  // namespace vtsk
