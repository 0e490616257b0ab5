#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "store/schedule.h"
#include "store/store.h"
#include "store/table.h"

namespace vtsk::test_support {

// The task numbered `id`, read by its key; nullopt when there is none.
inline std::optional<Schedule> TaskById(Database& db, std::int32_t id) {
  Table<Schedule> table(db);
  table.rec.ID = id;
  if (!table.Get(Schedule::KeyID).ok()) return std::nullopt;
  return table.rec;
}

// Every task row in task-number order.
inline std::vector<Schedule> AllTaskRows(Database& db) {
  std::vector<Schedule> rows;
  Table<Schedule> table(db);
  table.SetFirst(Schedule::KeyID);
  while (table.Next().ok()) rows.push_back(table.rec);
  return rows;
}

}  // namespace vtsk::test_support
