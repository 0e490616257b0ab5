#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "app/cli/cli_result.h"
#include "platform/dialogs.h"
#include "store/store.h"
#include "store/table_id.h"

namespace vtsk::cli {

// Opens the store of a read command. A folder that holds no store is said
// to be one (exit 1), rather than read as empty: most often the wrong
// folder was named (or none yet written). Nothing is created.
CliResult OpenStoreForReading(const std::string& folder, std::initializer_list<TableId> tables,
                              Dialogs& dialogs, std::unique_ptr<Store>* out);

}  // namespace vtsk::cli
