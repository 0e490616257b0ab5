/*
 * Prepares the data folder and opens the store's tables at program start. MakeFolders creates a
 * path and its missing parents by recursion. OpenProgramStore opens each requested table in turn
 * with a terminator that turns a halt request into a failing status instead of ending the process.
 */
#include "app/program/program_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/open_table.h"

namespace vtsk {

namespace {

// Recurses on the part before the last slash until an existing folder is found: for a/b/c with
// only a present, it makes a/b and then a/b/c. A slash at position 0 ends the recursion, and
// EEXIST from mkdir counts as success.
Status MakeFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return Status::Error(ErrorCode::kOther, folder + " is not a folder");
    return {};
  }
  const auto slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (Status s = MakeFolders(folder.substr(0, slash)); !s.ok()) return s;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return Status::Error(ErrorCode::kOther, folder + ": " + std::strerror(errno), errno);
  }
  return {};
}

// A table that cannot be opened ends the program; here that is a failure
// the caller reports and returns from.
class NoteTermination final : public Terminator {
 public:
  // The exit code is dropped; only the fact of the halt is recorded.
  void Terminate(int) override { terminated = true; }
  bool terminated = false;
};

}  // namespace

Status MakeDataFolder(const std::string& folder) {
  Status s = MakeFolders(folder);
  if (!s.ok()) {
    return Status::Error(s.code(), "cannot create the data folder " + folder + ": " + s.text());
  }
  return {};
}

Status OpenProgramStore(const std::string& folder, std::initializer_list<TableId> tables,
                        Dialogs& dialogs, std::unique_ptr<Store>* out) {
  out->reset();
  if (Status s = MakeDataFolder(folder); !s.ok()) return s;
  // Write and search permission on the folder are checked before the store creates any file there.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return Status::Error(ErrorCode::kOther, "cannot write in the data folder " + folder + ": " +
                                                std::strerror(errno));
  }
  std::unique_ptr<Store> store = Store::Create(folder);
  NoteTermination terminator;
  for (TableId id : tables) {
    // A table fails when OpenTable returns an error or asked for a halt while returning ok. The
    // loop stops at the first such table, and the store is dropped with *out still null.
    if (Status s = OpenTable(*store, id, {}, dialogs, terminator); !s.ok() || terminator.terminated) {
      return Status::Error(s.ok() ? ErrorCode::kOther : s.code(),
                           "cannot open the data store in " + folder + ": " +
                               (s.ok() ? std::string("the program was halted") : s.text()));
    }
  }
  *out = std::move(store);
  return {};
}

}  // namespace vtsk
