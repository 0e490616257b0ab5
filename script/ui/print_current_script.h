#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs.h"
#include "store/database.h"

class QPrintPreviewDialog;
class QWidget;

namespace vtsk {

class ReportPrinter;

// PrintCurrentScript: the script of task `task_id` as a report headed by the
// task's description, shown in the print preview (from which the user
// prints). An empty script shows "Nothing to Preview."; a failed read the
// "Record Retrieval Error" box for Scripting. Returns the preview window, or
// nullptr when none opened.
QPrintPreviewDialog* PrintCurrentScript(Database& db, std::int32_t task_id,
                                        const std::string& description, ReportPrinter& printer,
                                        Dialogs& dialogs, QWidget* parent = nullptr);

}  // namespace vtsk
