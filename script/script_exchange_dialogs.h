#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/status.h"
#include "script/script_exchange.h"
#include "store/database.h"

namespace vtsk {

// Exporting and importing a task's script with the user choosing the file.

// The file last chosen in either dialog, offered again in the next one.
// One value for the program's life, owned by whoever builds the windows.
struct ScriptExchangeMemory {
  static constexpr int kLastFileWidth = 255;
  std::string last_file;
};

// "Export to File" (a save dialog) and "Choose File to Import" (an open
// dialog), with the types "Export File|*.vts|Text|*.txt|All|*.*", starting
// at the file last chosen (in its folder) when there is one.
FileDialogRequest ScriptExchangeDialogRequest(bool exporting, const ScriptExchangeMemory& memory);

// What happened: `chosen` false when the dialog was cancelled (nothing else
// was done); otherwise the operation's status and the lines written or rows
// added.
struct ScriptExchangeOutcome {
  bool chosen = false;
  Status status;
  std::int64_t count = 0;
};
using ScriptExchangeDone = std::function<void(const ScriptExchangeOutcome&)>;

// Asks for a file, remembers it, then runs ExportScript / ImportScript on
// task `task_id` with `progress`. The save dialog does not ask about an
// existing file: an export is appended to it. `done` (optional) runs once,
// when it is over. REQUIRES: db, dialogs and memory outlive the dialog
// (the answer may come after the call returns).
void AskAndExportScript(Database& db, std::int32_t task_id, FileDialogs& files, Dialogs& dialogs,
                        ScriptExchangeMemory& memory, ExchangeProgress progress,
                        ScriptExchangeDone done);
void AskAndImportScript(Database& db, std::int32_t task_id, FileDialogs& files, Dialogs& dialogs,
                        ScriptExchangeMemory& memory, ExchangeProgress progress,
                        ScriptExchangeDone done);

}  // namespace vtsk
