#pragma once

#include <cstdint>
#include <string>

#include "exchange/report.h"
#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// The report of one task's script (PrintCurrentScript): headed by the task's
// description, one line per item in play order with the action name and
// the item's summary (the same "Details" the script list shows, so a
// "Close Program" item prints its executable or "Window with focus").
// A failed read returns the error and leaves `report` unusable.
Status ScriptReport(Database& db, std::int32_t task_id, const std::string& description,
                    Report* report);

// The standard "Record Retrieval Error" box for a failed read of `table`.
MessageBoxRequest RecordRetrievalError(const std::string& error, const std::string& table);

}  // namespace vtsk
