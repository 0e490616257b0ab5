#pragma once

#include <string_view>

#include "settings/setting_keys.h"

namespace vtsk::cli {

// One line on what a setting does, for `vtsk config`; "" for an unknown key.
std::string_view SettingDescription(std::string_view key);

// Where a setting's value is kept, in words: "table, else VTSK.INI".
std::string_view StoreDescription(SettingStore store);

}  // namespace vtsk::cli
