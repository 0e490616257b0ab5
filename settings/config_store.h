#pragma once

#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "settings/paths.h"
#include "store/configuration.h"
#include "store/table.h"

namespace vtsk {

// Single settings in the Configuration table, one key/value row each, with
// the INI files as the fallback source of keys the table does not hold yet.
// Has its own record buffer; the table must have been opened (OpenTable)
// by the caller and stay open while this is used.
class ConfigStore {
 public:
  ConfigStore(Database& database, Dialogs& dialogs, Paths paths);

  // The stored value of `key` (trailing blanks removed). A key the table
  // does not hold is read from section "Settings" of `ini_file` ("" means
  // WIN.INI; a bare name is in the config folder), `default_value` when the
  // file has no such entry; a non-blank result is then added to the table,
  // so a value taken over from the INI file (or a non-blank default) is
  // stored on first read and later INI changes have no effect. A read error
  // other than "not found" shows "Error retrieving configuration
  // information code ..." and returns `default_value`.
  std::string GetConfig(std::string_view key, std::string_view default_value = {},
                        std::string_view ini_file = {});

  // Writes `value` (cut to 80 characters) under `key`, adding the row when
  // missing. The INI file is never written; `ini_file` is accepted for the
  // callers that name it and ignored. A failure shows "Error writing
  // configuration information.  Code ..." and is returned.
  Status PutConfig(std::string_view key, std::string_view value,
                   std::string_view ini_file = {});

  // PutConfig without the message: for writes made inside a transaction,
  // whose failure is shown (WriteErrorMessage) once the transaction ended.
  Status WriteConfig(std::string_view key, std::string_view value);

  Dialogs& dialogs() { return dialogs_; }
  const Paths& paths() const { return paths_; }
  Database& database() { return database_; }

 private:
  Database& database_;
  Dialogs& dialogs_;
  Paths paths_;
  Table<Configuration> table_;
};

// "Error writing configuration information.  Code ..." for `key`.
MessageBoxRequest WriteErrorMessage(std::string_view key, const Status& status);

// The key as the messages show it: padded with blanks to the 40 characters
// of the key column.
std::string PaddedConfigKey(std::string_view key);

}  // namespace vtsk
