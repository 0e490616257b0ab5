#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "app/cli/cli_result.h"
#include "platform/dialogs.h"
#include "store/store.h"
#include "store/table_id.h"

namespace vtsk::cli {

enum class StoreAccess {
  kRead,    // a missing store reads as empty: nothing is created
  kWrite,   // the folder and the store are created when missing
};

// Opens the store in `folder` and the tables the command uses (OpenTable:
// creation, conversion and repair as at program start). With kRead and no
// store file, *out stays null and the result is ok. Failures (a folder that
// cannot be created or written, a store that cannot be opened) are exit 1
// with a line naming the folder; the store's own messages go through
// `dialogs` first.
CliResult OpenDataStore(const std::string& folder, StoreAccess access,
                        std::initializer_list<TableId> tables, Dialogs& dialogs,
                        std::unique_ptr<Store>* out);

// Creates `folder` and its missing parents; exit 1 naming it on failure.
CliResult MakeFolder(const std::string& folder);

}  // namespace vtsk::cli
