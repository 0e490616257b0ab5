#include "app/cli/data_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/cli/terminal_dialogs.h"
#include "store/open_table.h"

namespace vtsk::cli {

namespace {

CliResult MakeFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) {
      return CliResult::Failure(folder + " is not a folder");
    }
    return CliResult::Ok();
  }
  const auto slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (CliResult r = MakeFolders(folder.substr(0, slash)); !r.ok()) return r;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return CliResult::Failure(folder + ": " + std::strerror(errno));
  }
  return CliResult::Ok();
}

}  // namespace

CliResult MakeFolder(const std::string& folder) {
  CliResult r = MakeFolders(folder);
  if (!r.ok()) r.error = "cannot create the data folder " + folder + ": " + r.error;
  return r;
}

CliResult OpenDataStore(const std::string& folder, StoreAccess access,
                        std::initializer_list<TableId> tables, Dialogs& dialogs,
                        std::unique_ptr<Store>* out) {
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
