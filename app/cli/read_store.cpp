/*
 * Wraps the read-only open so that a folder with no store file becomes a failure. The failure
 * names the folder and points to vtsk add, instead of giving an empty result.
 */
#include "app/cli/read_store.h"

#include "app/cli/data_store.h"

namespace vtsk::cli {

CliResult OpenStoreForReading(const std::string& folder, std::initializer_list<TableId> tables,
                              Dialogs& dialogs, std::unique_ptr<Store>* out) {
  if (CliResult r = OpenDataStore(folder, StoreAccess::kRead, tables, dialogs, out); !r.ok()) {
    return r;
  }
  if (!*out) {
    return CliResult::Failure("no data store in " + folder +
                              " (nothing saved there yet; vtsk add creates it)");
  }
  return CliResult::Ok();
}

}  // namespace vtsk::cli
