#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// Texts of the progress window that shows an export or import.
inline constexpr const char* kProgressCaption = "Progress...";
inline constexpr const char* kProgressWorking = "Processing Records";
inline constexpr const char* kProgressDone = "Process Completed";
inline constexpr const char* kExportingLabel = "Exporting Script Items";
inline constexpr const char* kImportingLabel = "Importing Script Items";
// The dialogs' titles and file types.
inline constexpr const char* kExportDialogTitle = "Export to File";
inline constexpr const char* kImportDialogTitle = "Choose File to Import";
inline constexpr const char* kExchangeFileTypes = "Export File|*.vts|Text|*.txt|All|*.*";

// Called after each line with the lines done and the total; returning false
// cancels the operation after that line (what was written or added stays).
// May be empty.
using ExchangeProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// "N% Completed" for the progress window.
std::string PercentCompletedText(std::int64_t done, std::int64_t total);

// ExportScript: appends one line per item of task `task_id` that has a line
// form to the file at `path` (created when missing, never emptied). A line
// that cannot be written shows "Error exporting script item <error>",
// titled "Error!", and the export goes on. A file that cannot be opened or
// a failed read of the rows is shown and returned. `exported` (optional)
// receives the number of lines written.
Status ExportScript(Database& db, std::int32_t task_id, const std::string& path,
                    Dialogs& dialogs, const ExchangeProgress& progress,
                    std::int64_t* exported = nullptr);

// ImportScript: appends the items of the file's lines to task `task_id`,
// numbered on from its highest Sequence. Lines of an unknown type are
// skipped silently and use no number. A row that cannot be added shows
// "Error adding script item <error>", titled "Error!", uses its number, and
// the import goes on. `imported` (optional) receives the rows added.
// Rows are stored in batches of their own transactions, and every box is
// shown with none open, so a refused row never holds the store's lock nor
// takes the work of others (a scheduler tick while the box is up) down with
// it. Refused inside a transaction the caller holds.
Status ImportScript(Database& db, std::int32_t task_id, const std::string& path,
                    Dialogs& dialogs, const ExchangeProgress& progress,
                    std::int64_t* imported = nullptr);

}  // namespace vtsk
