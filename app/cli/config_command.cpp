// vtsk config [KEY [VALUE]]: the settings through GetConfig/PutConfig.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/cli/command_handlers.h"
#include "app/cli/data_store.h"
#include "app/cli/terminal_dialogs.h"
#include "app/cli/setting_help.h"
#include "app/cli/task_output.h"
#include "app/cli/text_values.h"
#include "engine/date_picture.h"
#include "settings/config_store.h"
#include "settings/ini_file.h"
#include "settings/load_settings.h"
#include "settings/settings.h"

namespace vtsk::cli {
namespace {

bool SameKey(std::string_view a, std::string_view b) {
  // Case-insensitive comparison of equal lengths; passing the size to strncasecmp keeps it within
  // the string_views, which need not be terminated.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<bool> ParseFlag(std::string_view text) {
  // Accepts 1, on, yes and true, or 0, off, no and false, in any case; anything else gives
  // nullopt.
  for (const char* yes : {"1", "on", "yes", "true"}) {
    if (SameKey(text, yes)) return true;
  }
  for (const char* no : {"0", "off", "no", "false"}) {
    if (SameKey(text, no)) return false;
  }
  return std::nullopt;
}

template <typename K>
constexpr long long MinOf() {
  // A setting's own kMin and kMax are used when it declares them; otherwise uint8_t values range
  // from 0 to 255 and other types over the int32 range.
  if constexpr (requires { K::kMin; }) return K::kMin;
  else if constexpr (std::is_same_v<typename K::Value, std::uint8_t>) return 0;
  else return INT32_MIN;
}
template <typename K>
constexpr long long MaxOf() {
  if constexpr (requires { K::kMax; }) return K::kMax;
  else if constexpr (std::is_same_v<typename K::Value, std::uint8_t>) return 255;
  else return INT32_MAX;
}

long long ParseSigned(std::string_view text, bool* ok) {
  // A leading minus is stripped and the magnitude parsed by ParseCount with a cap of 2^40, so "-5"
  // gives -5. On failure ok is false and 0 is returned.
  bool negative = !text.empty() && text[0] == '-';
  const auto n = ParseCount(negative ? text.substr(1) : text, 0, 1LL << 40);
  *ok = n.has_value();
  return n ? (negative ? -*n : *n) : 0;
}

// The stored text for `value` of setting K; exit 2 naming the problem.
template <typename K>
CliResult StoredText(const std::string& value, std::string* stored) {
  const std::string key(K::kKey);
  using V = typename K::Value;
  // Chooses at compile time by value type: flags, texts, and otherwise numbers.
  if constexpr (std::is_same_v<V, bool>) {
    const auto flag = ParseFlag(value);
    if (!flag) return CliResult::BadInput("bad value for " + key + ": '" + value + "' (expected 0 or 1)");
    *stored = K::ToStored(*flag);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if constexpr (requires { K::kWidth; }) {
      std::size_t chars = 0;
      // Width is counted in UTF-8 code points, not bytes, as for holiday names.
      for (unsigned char c : value) chars += (c & 0xC0) != 0x80;
      if (chars > static_cast<std::size_t>(K::kWidth)) {
        return CliResult::BadInput("bad value for " + key + ": longer than " +
                                   std::to_string(K::kWidth) + " characters");
      }
    }
    // DateFormat must be at least two characters and accepted by DateCodeOfPicture.
    if (SameKey(key, "DateFormat") && (value.size() < 2 || !DateCodeOfPicture(value))) {
      return CliResult::BadInput("bad value for DateFormat: '" + value + "' (expected d1 to d18)");
    }
    *stored = K::ToStored(value);
  } else {
    bool ok = false;
    const long long n = ParseSigned(value, &ok);
    // For a uint8_t setting without its own bounds, "300" exceeds 255 and is refused as "expected
    // a number from 0 to 255".
    if (!ok || n < MinOf<K>() || n > MaxOf<K>()) {
      return CliResult::BadInput("bad value for " + key + ": '" + value + "' (expected a number from " +
                                 std::to_string(MinOf<K>()) + " to " + std::to_string(MaxOf<K>()) + ")");
    }
    *stored = K::ToStored(static_cast<V>(n));
  }
  return CliResult::Ok();
}

// Everything that can be said about `value` for K without opening anything:
// the stored text, or exit 2 (a setting that is never stored included).
template <typename K>
CliResult CheckSetting(const std::string& value, std::string* stored) {
  // A memory-only setting is refused whatever the value.
  if constexpr (K::kStore == SettingStore::kMemory) {
    return CliResult::BadInput(std::string(K::kKey) +
                               " cannot be set: it follows UserID in multi-user mode");
  }
  if constexpr (K::kStore == SettingStore::kVtskIni || K::kStore == SettingStore::kWinIniVantaskel) {
    // Only settings kept in an INI file refuse line breaks.
    if (value.find_first_of("\r\n") != std::string::npos) {   // an INI line cannot hold one
      return CliResult::BadInput("bad value for " + std::string(K::kKey) + ": a line break");
    }
  }
  return StoredText<K>(value, stored);
}

template <typename K>
CliResult SetSetting(ConfigStore& config, const Paths& paths, const std::string& value) {
  std::string stored;
  // The stored text is computed again here from the value.
  if (CliResult r = CheckSetting<K>(value, &stored); !r.ok()) return r;
  const std::string key(K::kKey);
  if constexpr (K::kStore == SettingStore::kMemory) {
    return CliResult::BadInput(key + " cannot be set");   // refused by CheckSetting already
  } else if constexpr (K::kStore == SettingStore::kStore || K::kStore == SettingStore::kStoreWinIni) {
    // Both kStore and kStoreWinIni settings are written through PutConfig.
    if (Status s = config.PutConfig(K::kKey, stored); !s.ok()) {
      return CliResult::Failure("cannot write " + key + ": " + s.text());
    }
  } else {
    // Kept only in a profile file: VTSK.INI [Settings] or WIN.INI [Vantaskel].
    const bool vtsk_ini = K::kStore == SettingStore::kVtskIni;
    // The file is loaded, one key is set and the file is saved back; a failed load writes nothing.
    const std::string path = IniPath(paths, vtsk_ini ? "VTSK.INI" : "");
    IniFile ini;
    if (Status s = IniFile::Load(path, &ini); !s.ok()) {
      return CliResult::Failure("cannot read " + path + ": " + s.text());
    }
    if (Status s = ini.Set(vtsk_ini ? "Settings" : "Vantaskel", K::kKey, stored); !s.ok()) {
      // A value that the INI file refuses counts as bad input (exit 2), not as a failure.
      return CliResult::BadInput("bad value for " + key + ": " + s.text());
    }
    if (Status s = ini.Save(path); !s.ok()) {
      return CliResult::Failure("cannot write " + path + ": " + s.text());
    }
  }
  return CliResult::Ok();
}

// The value of K as the program will load it from where it is kept, as
// SettingText shows it.
template <typename K>
std::string ReadBack(ConfigStore& config, const Paths& paths) {
  Settings settings;
  if constexpr (K::kStore == SettingStore::kStore || K::kStore == SettingStore::kStoreWinIni) {
    // kStoreWinIni settings are read with an empty INI name, other store settings with
    // kProgramIniFile, both with the setting's stored default.
    const std::string_view ini =
        K::kStore == SettingStore::kStoreWinIni ? std::string_view() : kProgramIniFile;
    settings.Set<K>(K::FromStored(config.GetConfig(K::kKey, StoredDefault<K>(), ini)));
  } else {
    (void)config;
    (void)LoadIniSwitches(paths, &settings);
  }
  return SettingText<K>(settings);
}

// Sets K and reads it back: a value that does not read back as written
// cannot take effect, and the command says so instead of succeeding.
template <typename K>
CliResult SetAndCheck(ConfigStore& config, const Paths& paths, const std::string& value,
                      bool quiet) {
  std::string stored;
  // Checking first means an invalid value leaves every file and table untouched.
  if (CliResult r = CheckSetting<K>(value, &stored); !r.ok()) return r;
  if constexpr (K::kStore != SettingStore::kMemory) {
    if (CliResult r = SetSetting<K>(config, paths, value); !r.ok()) return r;
    Settings expected;
    // The expected text is built from the stored form and compared as shown text with what loads
    // back. A mismatch exits 1 even though the value has already been written.
    expected.Set<K>(K::FromStored(stored));
    const std::string want = SettingText<K>(expected);
    const std::string got = ReadBack<K>(config, paths);
    const std::string key(K::kKey);
    if (got != want) {
      std::string why = "(vtsk config lists where each setting is kept)";
      // MaxWindows gets its own explanation in place of the general one.
      if constexpr (std::is_same_v<K, MaxWindows>) {
        why = "(it is read only while \"Monitor Windows\" is set)";
      }
      return CliResult::Failure(key + " was written as " + want + " but reads back as " + got +
                                ", so it cannot take effect " + why);
    }
    if (!quiet) {
      std::printf("%s set to %s (read when the scheduler starts: restart it to apply)\n",
                  key.c_str(), want.c_str());
    }
  }
  return CliResult::Ok();
}

struct ListingRow {
  std::string key, value, default_value, stored, description;
};

template <typename K>
ListingRow RowOf(const Settings& settings) {
  // The default column comes from a default-constructed Settings.
  return {std::string(K::kKey), SettingText<K>(settings), SettingText<K>(Settings()),
          std::string(StoreDescription(K::kStore)), std::string(SettingDescription(K::kKey))};
}

std::string RowJson(const ListingRow& row) {
  return "{\"key\":" + JsonString(row.key) + ",\"value\":" + JsonString(row.value) +
         ",\"default\":" + JsonString(row.default_value) + ",\"stored\":" +
         JsonString(row.stored) + ",\"description\":" + JsonString(row.description) + "}";
}

std::string Listing(const std::vector<ListingRow>& rows) {
  ListingRow header{"KEY", "VALUE", "DEFAULT", "STORED IN", "DESCRIPTION"};
  // The first four columns are padded to their widest cell, header included, plus two spaces; the
  // description is last and unpadded. With a widest key of 12 characters, the key column is 14
  // wide.
  std::size_t widths[4] = {0, 0, 0, 0};
  auto widen = [&widths](const ListingRow& r) {
    widths[0] = std::max(widths[0], r.key.size());
    widths[1] = std::max(widths[1], r.value.size());
    widths[2] = std::max(widths[2], r.default_value.size());
    widths[3] = std::max(widths[3], r.stored.size());
  };
  widen(header);
  for (const ListingRow& r : rows) widen(r);
  std::string out;
  auto line = [&](const ListingRow& r) {
    const std::string* cells[4] = {&r.key, &r.value, &r.default_value, &r.stored};
    for (int i = 0; i < 4; ++i) {
      out += *cells[i];
      out.append(widths[i] - cells[i]->size() + 2, ' ');
    }
    out += r.description;
    out += '\n';
  };
  line(header);
  for (const ListingRow& r : rows) line(r);
  return out;
}

}  // namespace

CliResult RunConfig(CommandContext& context) {
  const auto& words = context.args.positionals();
  const bool json = context.args.Has("json");
  // Check the key and the value before anything is opened or written.
  bool known = words.empty();
  if (!words.empty()) {
    // ForEachKey calls the lambda once per setting type; keys match case-insensitively.
    Settings::ForEachKey([&]<typename K>() {
      if (SameKey(words[0], K::kKey)) known = true;
    });
    if (!known) {
      return CliResult::BadInput("unknown setting '" + words[0] + "' (vtsk config lists them)");
    }
  }
  if (words.size() == 2) {
    // --json only applies to reading, so setting a value with it is refused.
    if (json) return CliResult::BadInput("--json is for reading settings, not for setting one");
    CliResult check;
    // The value is checked before the store is opened, so a bad value exits 2 without touching the
    // data folder.
    Settings::ForEachKey([&]<typename K>() {
      std::string stored;
      if (SameKey(words[0], K::kKey)) check = CheckSetting<K>(words[1], &stored);
    });
    if (!check.ok()) return check;
  }

  TerminalDialogs dialogs(isatty(STDIN_FILENO) != 0);
  std::unique_ptr<Store> store;
  // Write access is requested in every case, listing included, with only the configuration table.
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kWrite,
                                  {TableId::kConfiguration}, dialogs, &store);
      !r.ok()) {
    return r;
  }
  ConfigStore config(store->Main(), dialogs, context.paths);
  if (words.size() == 2) {
    CliResult result;
    // The setting type is found again by key so that SetAndCheck runs for that type.
    Settings::ForEachKey([&]<typename K>() {
      if (SameKey(words[0], K::kKey)) {
        result = SetAndCheck<K>(config, context.paths, words[1], context.args.Has("quiet"));
      }
    });
    return result;
  }
  Settings settings;
  // Store settings are loaded first, then INI switches; an unreadable INI file is reported through
  // config.
  LoadSettings(config, SystemLoginName, &settings);
  config.ReportUnreadableIni(LoadIniSwitches(context.paths, &settings));
  std::vector<ListingRow> rows;
  Settings::ForEachKey([&]<typename K>() {
    // With a key only its row is kept, so rows.front() below exists because the key was checked as
    // known.
    if (words.empty() || SameKey(words[0], K::kKey)) rows.push_back(RowOf<K>(settings));
  });
  std::string out;
  if (words.empty()) {
    if (json) {
      out = "[";
      // Each object is on its own line, with a comma before every one but the first; no rows would
      // give "[\n]\n".
      for (std::size_t i = 0; i < rows.size(); ++i) out += (i == 0 ? "\n" : ",\n") + RowJson(rows[i]);
      out += "\n]\n";
    } else {
      out = Listing(rows);
    }
  } else {
    // A single key prints just its value, or one JSON object.
    out = json ? RowJson(rows.front()) + "\n" : rows.front().value + "\n";
  }
  std::fputs(out.c_str(), stdout);
  return CliResult::Ok();
}

}  // namespace vtsk::cli
