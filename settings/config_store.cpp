#include "settings/config_store.h"

#include <utility>

#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "store/text_fit.h"

namespace vtsk {
namespace {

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

  std::string value = TrimRight(GetProfileString(
      IniPath(paths_, ini_file), kSettingsSection, key, default_value));
  FitText(value, Configuration::kDataValueWidth);
  if (!value.empty()) {
    table_.Clear();
    table_.rec.DataType = std::string(key);
    table_.rec.DataValue = value;
    (void)table_.Add();   // not kept this time: it is read from the INI file again
  }
  return value;
}

MessageBoxRequest WriteErrorMessage(std::string_view key, const Status& status) {
  return {"Error writing configuration information.  Code " + PaddedConfigKey(key) + " - " +
              status.text(),
          "Error!", DialogIcon::kExclamation, kButtonOk, kButtonOk};
}

Status ConfigStore::PutConfig(std::string_view key, std::string_view value,
                              std::string_view /*ini_file*/) {
  Status s = WriteConfig(key, value);
  if (!s.ok()) dialogs_.Show(WriteErrorMessage(key, s));
  return s;
}

Status ConfigStore::WriteConfig(std::string_view key, std::string_view value) {
  std::string text(value);
  CutToCharacters(text, Configuration::kDataValueWidth);

  table_.Clear();
  table_.rec.DataType = std::string(key);
  Status s = table_.Get(Configuration::KeyDataType);
  if (s.ok()) {
    table_.rec.DataValue = text;
    s = table_.Put();
  } else if (s.code() == ErrorCode::kNotFound) {
    table_.Clear();
    table_.rec.DataType = std::string(key);
    table_.rec.DataValue = text;
    s = table_.Add();
  }
  return s;
}

}  // namespace vtsk
