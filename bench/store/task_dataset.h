#pragma once

// What the benchmarks over a store share: stopping on a failure, the cache
// folder, a store opened with fakes for its boxes, and a folder of tasks
// built once and reused by later runs.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/fake/fake_dialogs.h"
#include "store/open_table.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/table_shape.h"
#include "store/table_sql.h"

namespace vtsk::bench {

// Ends the benchmark, naming `what`, when `status` failed.
inline void Check(const Status& status, const char* what) {
  if (status.ok()) return;
  std::fprintf(stderr, "%s: %s\n", what, status.text().c_str());
  std::exit(1);
}

// The same for a raw SQLite result code.
inline void CheckRc(sqlite3* db, int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

// $TMPDIR/`name` (/tmp/`name` without TMPDIR): where a benchmark keeps the
// data it builds once.
inline std::filesystem::path CacheRoot(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / name;
}

// A store on `folder` with `tables` open; nothing here answers a box.
inline std::unique_ptr<Store> OpenBenchStore(const std::filesystem::path& folder,
                                             std::initializer_list<TableId> tables = {
                                                 TableId::kSchedule}) {
  static FakeDialogs dialogs;
  static FakeTerminator terminator;
  auto store = Store::Create(folder.string());
  for (TableId id : tables) Check(OpenTable(*store, id, {}, dialogs, terminator), "open store");
  return store;
}

// `folder` holding a store of `tables` whose Schedule rows `fill` wrote, in
// one transaction with the Schedule keys dropped and built after the rows
// (much faster than a million indexed inserts). Built once: a marker named
// after `version` and the store's layout says the folder is ready.
inline std::filesystem::path TasksOnce(const std::filesystem::path& folder, int version,
                                       const std::string& what,
                                       const std::function<void(Database&)>& fill,
                                       std::initializer_list<TableId> tables = {
                                           TableId::kSchedule}) {
  namespace fs = std::filesystem;
  const fs::path marker =
      folder / ("ready." + std::to_string(version) + "." + std::to_string(kLayoutVersion));
  if (fs::exists(marker)) return folder;
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::fprintf(stderr, "building %s (once)...\n", what.c_str());
  {
    auto store = OpenBenchStore(folder, tables);
    Database& db = store->Main();
    const TableShape& shape = ShapeOf(TableId::kSchedule);
    Check(db.Begin(60), "begin");
    for (std::size_t k = 0; k < shape.keys.size(); ++k)
      Check(db.Exec("DROP INDEX " + QuoteName(shape.IndexName(static_cast<int>(k)))), "drop");
    fill(db);
    for (const KeySql& key : SqlOf(TableId::kSchedule).keys)
      Check(db.Exec(key.create_index), "index");
    Check(db.Commit(), "commit");
    Check(db.Exec("PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
  }
  std::ofstream(marker) << what << "\n";
  return folder;
}

}  // namespace vtsk::bench
