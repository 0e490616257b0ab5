#pragma once

#include <cstdint>
#include <vector>

#include "platform/status.h"
#include "store/database.h"
#include "store/scripting.h"

namespace vtsk {

// A task's script as stored: its Scripting rows in KeyID order (ascending
// Sequence). A failed read is returned (the first one) with every row that
// could be read, those after it included (ReadScriptRows).
Status ReadTaskScript(Database& db, std::int32_t task_id, std::vector<Scripting>* items);

// The sequence for a new item of `task_id`: the highest Sequence of its rows
// plus 1, or 1 when it has none.
Status NextSequence(Database& db, std::int32_t task_id, std::int32_t* sequence);

// ReadTaskScript over `db`, in the shape the runner takes (ScriptItemReader).
// `db` must outlive the returned function.
inline auto StoreScriptReader(Database& db) {
  return [&db](std::int32_t task_id, std::vector<Scripting>* items) {
    return ReadTaskScript(db, task_id, items);
  };
}

}  // namespace vtsk
