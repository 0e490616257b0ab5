#pragma once

#include <string>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/store.h"
#include "store/table_id.h"

namespace vtsk {

struct OpenTableOptions {
  bool create_when_missing = true;
  // A missing file is returned to the caller as kFileNotFound instead of
  // being created or ending the program.
  bool must_exist = false;
  // Read and write with no restriction on other processes. SQLite files are
  // always shared; the flag is kept for the callers' sake.
  bool shared = true;
};

// Opens table `id` for one more user (use count). The first user of a file
// opens it: a missing file is created (silently), a locked one waited for,
// tables in an older layout converted, damaged keys offered for rebuilding
// ("Invalid Key"). On an unrecoverable failure shows the message through
// `dialogs`, calls HaltProgram and returns an error; the fake Terminator
// returns, so callers must return at once on !ok().
Status OpenTable(Store& store, TableId id, const OpenTableOptions& options, Dialogs& dialogs,
                 Terminator& terminator);

// Ends one user's use of the table. The file stays open while the Store
// lives (Tables on it hold its statements).
void CloseTable(Store& store, TableId id);

// Shows `text` in a box captioned "Halt" and ends the program through
// `terminator`.
void HaltProgram(Dialogs& dialogs, Terminator& terminator, const std::string& text);

}  // namespace vtsk
