/*
 * Reads a task's rows through the KeyID index. Each function positions at the task with the most
 * extreme Sequence and steps away from there, and a row of another task counts as the end.
 */
#include "script/script_rows.h"

#include <limits>
#include <optional>

#include "script/script_queue.h"
#include "store/table.h"

namespace vtsk {

Status ReadTaskScript(Database& db, std::int32_t task_id, std::vector<Scripting>* items) {
  Table<Scripting> rows(db);
  rows.Clear();
  rows.rec.ID = task_id;
  rows.rec.Sequence = std::numeric_limits<std::int32_t>::min();
  rows.SetAt(Scripting::KeyID);
  return ReadScriptRows(
      [&](std::optional<Scripting>* row) -> Status {
        Status s = rows.Next();
        // The first row of another task leaves `row` empty, which ReadScriptRows treats as past
        // the last row.
        if (s.ok() && rows.rec.ID == task_id) *row = rows.rec;
        return s;
      },
      items);
}

Status NextSequence(Database& db, std::int32_t task_id, std::int32_t* sequence) {
  Table<Scripting> rows(db);
  rows.Clear();
  rows.rec.ID = task_id;
  rows.rec.Sequence = std::numeric_limits<std::int32_t>::max();
  rows.SetAt(Scripting::KeyID);
  const Status s = rows.Previous();
  // With highest Sequence 7 the result is 8. If there are no rows, or Previous lands on another
  // task, the result is 1.
  if (s.code() == ErrorCode::kNoMoreRows || (s.ok() && rows.rec.ID != task_id)) {
    *sequence = 1;
    return {};
  }
  if (!s.ok()) return s;
  *sequence = rows.rec.Sequence + 1;
  return {};
}

}  // namespace vtsk
