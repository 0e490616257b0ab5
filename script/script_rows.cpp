#include "script/script_rows.h"

#include <limits>

#include "store/table.h"

namespace vtsk {

Status ReadTaskScript(Database& db, std::int32_t task_id, std::vector<Scripting>* items) {
  Table<Scripting> rows(db);
  rows.Clear();
  rows.rec.ID = task_id;
  rows.rec.Sequence = std::numeric_limits<std::int32_t>::min();
  rows.SetAt(Scripting::KeyID);
  for (;;) {
    const Status s = rows.Next();
    if (s.code() == ErrorCode::kNoMoreRows) return {};
    if (!s.ok()) return s;
    if (rows.rec.ID != task_id) return {};
    items->push_back(rows.rec);
  }
}

Status NextSequence(Database& db, std::int32_t task_id, std::int32_t* sequence) {
  Table<Scripting> rows(db);
  rows.Clear();
  rows.rec.ID = task_id;
  rows.rec.Sequence = std::numeric_limits<std::int32_t>::max();
  rows.SetAt(Scripting::KeyID);
  const Status s = rows.Previous();
  if (s.code() == ErrorCode::kNoMoreRows || (s.ok() && rows.rec.ID != task_id)) {
    *sequence = 1;
    return {};
  }
  if (!s.ok()) return s;
  *sequence = rows.rec.Sequence + 1;
  return {};
}

}  // namespace vtsk
