/*
 * Opens the data store for a command. A read checks only for the store file and returns with no
 * store when it is absent. A write first makes the folder and checks that it can be written in.
 * Each requested table is then opened in turn, and the store is handed out only after every table
 * has opened.
 */
#include "app/cli/data_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/cli/terminal_dialogs.h"
#include "app/program/program_store.h"
#include "store/open_table.h"

namespace vtsk::cli {

CliResult MakeFolder(const std::string& folder) {
  if (Status s = MakeDataFolder(folder); !s.ok()) return CliResult::Failure(s.text());
  return CliResult::Ok();
}

CliResult OpenDataStore(const std::string& folder, StoreAccess access,
                        std::initializer_list<TableId> tables, Dialogs& dialogs,
                        std::unique_ptr<Store>* out) {
  // The output is cleared first, so every early return, ok or failed, leaves it null.
  out->reset();
  if (access == StoreAccess::kRead) {
    const std::string file = folder + "/VTSK.TPS";
    if (::access(file.c_str(), F_OK) != 0) return CliResult::Ok();
  } else {
    if (CliResult r = MakeFolder(folder); !r.ok()) return r;
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
      return CliResult::Failure("cannot write in the data folder " + folder + ": " +
                                std::strerror(errno));
    }
  }
  std::unique_ptr<Store> store = Store::Create(folder);
  RecordingTerminator terminator;
  for (TableId id : tables) {
    OpenTableOptions options;
    if (Status s = OpenTable(*store, id, options, dialogs, terminator); !s.ok()) {
      return CliResult::Failure("cannot open the data store in " + folder + ": " + s.text());
    }
  }
  *out = std::move(store);
  return CliResult::Ok();
}

}  // namespace vtsk::cli
