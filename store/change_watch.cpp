/*
 * Records SQLite's data_version and the connection's write generation at construction. Changed
 * rereads both, makes them the new baseline and reports whether either one moved.
 */
#include "store/change_watch.h"

#include <sqlite3.h>

namespace vtsk {

ChangeWatch::ChangeWatch(Database& db)
    : db_(&db), data_version_(DataVersion()), generation_(db.Generation()) {}

std::int64_t ChangeWatch::DataVersion() {
  sqlite3_stmt* statement = nullptr;
  // A closed file, a failed prepare or a missing row gives -1, which then becomes the baseline, so
  // the next successful read counts as a change.
  if (!db_->IsOpen() || !db_->Prepare("PRAGMA data_version", &statement).ok()) return -1;
  std::int64_t version = -1;
  if (sqlite3_step(statement) == SQLITE_ROW) version = sqlite3_column_int64(statement, 0);
  sqlite3_reset(statement);
  return version;
}

bool ChangeWatch::Changed() {
  const std::int64_t version = DataVersion();
  const std::uint64_t generation = db_->Generation();
  const bool changed = version != data_version_ || generation != generation_;
  data_version_ = version;
  generation_ = generation;
  return changed;
}

}  // namespace vtsk
