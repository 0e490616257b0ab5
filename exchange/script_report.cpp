#include "exchange/script_report.h"

#include <vector>

#include "script/script_details.h"
#include "script/script_rows.h"
#include "store/scripting.h"

namespace vtsk {

Status ScriptReport(Database& db, std::int32_t task_id, const std::string& description,
                    Report* report) {
  std::vector<Scripting> items;
  if (Status s = ReadTaskScript(db, task_id, &items); !s.ok()) return s;
  report->heading = description;
  report->columns = {{"Action", Scripting::kActionWidth}, {"Details", kScriptDetailsWidth}};
  report->fixed_pitch = false;
  report->lines.clear();
  report->lines.reserve(items.size());
  for (const Scripting& item : items)
    report->lines.push_back({item.Action, ScriptItemDetails(item)});
  return {};
}

MessageBoxRequest RecordRetrievalError(const std::string& error, const std::string& table) {
  return {"Error: (" + error + ") attempting to access a record from the " + table +
              " file.  Returning to previous window.",
          "Record Retrieval Error", DialogIcon::kExclamation, kButtonOk, kButtonOk};
}

}  // namespace vtsk
