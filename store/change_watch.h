#pragma once

#include <cstdint>

#include "store/database.h"

namespace vtsk {

// Tells a list whether the file may hold other rows than when it last
// looked: a commit by any other connection or process (SQLite's
// data_version) or a write through this connection (Database::Generation).
// Costs one tiny query, so a list can ask on every activation or timer tick
// and reload only when something changed.
class ChangeWatch {
 public:
  explicit ChangeWatch(Database& db);
  // True once after each change; the first call after construction is false
  // unless something changed since.
  bool Changed();

 private:
  std::int64_t DataVersion();

  Database* db_;
  std::int64_t data_version_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace vtsk
