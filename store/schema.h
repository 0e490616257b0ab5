#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/status.h"
#include "store/database.h"
#include "store/table_id.h"
#include "store/table_shape.h"

namespace vtsk {

// Version of the table layouts this program declares. Every table's row in
// the file's vtsk_layout table holds the version and the column list it was
// written with; a table whose row differs is converted when the file is
// opened.
inline constexpr int kLayoutVersion = 1;

// The tables kept in VTSK.TPS (tag_file false) or TagFile_.TPS (true).
std::vector<TableId> TablesOfFile(bool tag_file);

// Makes every table of the file usable with the declared layouts: creates
// the missing ones (with their keys), converts those written with another
// layout (keeping every row and every field that still exists, texts cut to
// their widths), and installs the trigger that removes a task's Scripting and
// Link rows with the task. `converted` (may be null) receives the converted
// tables. Fails with the first error.
Status PrepareSchema(Database& db, bool tag_file, std::vector<TableId>* converted);

// Copies table `id` into a new table of the declared layout, keeping every
// row and every field that still exists, then rebuilds its keys.
Status ConvertTable(Database& db, TableId id);

// What a whole-file integrity check found, per table.
struct FileCheck {
  std::set<TableId> bad_keys;   // an index disagrees with its table: REINDEX repairs it
  std::set<TableId> bad_data;   // the table's own pages are damaged
  bool damaged_elsewhere = false;
  std::vector<std::string> report;  // the check's lines
};

// Runs SQLite's integrity check over the whole file (seconds on a large
// file: see OpenTable for when it runs).
Status CheckFile(Database& db, bool tag_file, FileCheck* check);

}  // namespace vtsk
