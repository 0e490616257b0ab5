#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/store.h"
#include "store/table_id.h"

namespace vtsk {

// Creates `folder` and its missing parents (mode 0700). The error names the
// folder.
Status MakeDataFolder(const std::string& folder);

// Opens the store in `folder` and the tables given (OpenTable: creation,
// conversion and repair as at program start). The store's own messages go
// through `dialogs`; the returned error names the folder.
Status OpenProgramStore(const std::string& folder, std::initializer_list<TableId> tables,
                        Dialogs& dialogs, std::unique_ptr<Store>* out);

}  // namespace vtsk
