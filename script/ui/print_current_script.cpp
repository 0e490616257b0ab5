/*
 * Builds the task's script report and hands it to the printer's preview. When the report cannot be
 * read, it shows the Scripting retrieval error box instead and returns nullptr.
 */
#include "script/ui/print_current_script.h"

#include "exchange/script_report.h"
#include "exchange/ui/report_printer.h"

namespace vtsk {

QPrintPreviewDialog* PrintCurrentScript(Database& db, std::int32_t task_id,
                                        const std::string& description, ReportPrinter& printer,
                                        Dialogs& dialogs, QWidget* parent) {
  Report report;
  if (Status s = ScriptReport(db, task_id, description, &report); !s.ok()) {
    dialogs.Show(RecordRetrievalError(s.text(), "Scripting"));
    return nullptr;
  }
  return printer.Preview(report, parent);
}

}  // namespace vtsk
