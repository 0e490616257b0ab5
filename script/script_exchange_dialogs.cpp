/*
 * Builds the file dialog requests and wires the chosen file to ExportScript or ImportScript. Then
 * makes the callback the dialog runs later: it records the path in memory before running the
 * operation and calls done whether or not a file was chosen. The callback holds db, dialogs and
 * memory by reference, which is why they must outlive the dialog.
 */
#include "script/script_exchange_dialogs.h"

#include <optional>
#include <utility>

#include "script/text_fields.h"

namespace vtsk {

FileDialogRequest ScriptExchangeDialogRequest(bool exporting, const ScriptExchangeMemory& memory) {
  FileDialogRequest request;
  request.title = exporting ? kExportDialogTitle : kImportDialogTitle;
  request.filters = ParseFileFilters(kExchangeFileTypes);
  const std::string& last = memory.last_file;
  // "/home/u/a.vts" starts in "/home/u" with "a.vts"; "/a.vts" starts in "/"; a name without a
  // slash, or a blank one, sets only start_file.
  const std::size_t slash = last.rfind('/');
  if (slash != std::string::npos) {
    request.start_folder = slash == 0 ? "/" : last.substr(0, slash);
    request.start_file = last.substr(slash + 1);
  } else {
    request.start_file = last;
  }
  return request;
}

namespace {

template <class Operation>
FileChosen Then(Database& db, std::int32_t task_id, Dialogs& dialogs, ScriptExchangeMemory& memory,
                ExchangeProgress progress, ScriptExchangeDone done, Operation operation) {
  // progress and done are moved into the callback and the operation pointer copied; db, dialogs
  // and memory are captured by reference.
  return [&db, task_id, &dialogs, &memory, progress = std::move(progress), done = std::move(done),
          operation](std::optional<std::string> path) {
    ScriptExchangeOutcome outcome;
    if (path) {
      outcome.chosen = true;
      // Only the remembered copy is cut to kLastFileWidth characters; the operation gets the full
      // path.
      memory.last_file = CutToWidth(*path, ScriptExchangeMemory::kLastFileWidth);
      outcome.status = operation(db, task_id, *path, dialogs, progress, &outcome.count);
    }
    // Runs on a cancel too, with chosen false, count 0 and a default status.
    if (done) done(outcome);
  };
}

}  // namespace

void AskAndExportScript(Database& db, std::int32_t task_id, FileDialogs& files, Dialogs& dialogs,
                        ScriptExchangeMemory& memory, ExchangeProgress progress,
                        ScriptExchangeDone done) {
  // No overwrite prompt, since ExportScript appends to an existing file.
  files.Save(ScriptExchangeDialogRequest(true, memory), /*confirm_overwrite=*/false,
             Then(db, task_id, dialogs, memory, std::move(progress), std::move(done),
                  &ExportScript));
}

void AskAndImportScript(Database& db, std::int32_t task_id, FileDialogs& files, Dialogs& dialogs,
                        ScriptExchangeMemory& memory, ExchangeProgress progress,
                        ScriptExchangeDone done) {
  files.Open(ScriptExchangeDialogRequest(false, memory),
             Then(db, task_id, dialogs, memory, std::move(progress), std::move(done),
                  &ImportScript));
}

}  // namespace vtsk
