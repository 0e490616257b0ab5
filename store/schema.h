#pragma once

#include <cstdint>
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
// Version 2: STRICT tables, text keys ignore case for every letter.
inline constexpr int kLayoutVersion = 2;

// The tables kept in VTSK.TPS (tag_file false) or TagFile_.TPS (true).
std::vector<TableId> TablesOfFile(bool tag_file);

// Rows a conversion could not carry over without changing them: a value
// that is not a whole number in a number field, or a row whose unique key
// value repeats an earlier row's under the current key rules. They are
// copied unchanged (with their old row number first) into `table`, a table
// of the same file that the program does not use, and left out.
struct SetAside {
  TableId id;
  std::string table;
  std::int64_t rows = 0;
};

// Makes every table of the file usable with the declared layouts: creates
// the missing ones (with their keys), converts those written with another
// layout (keeping every row and every field that still exists, texts cut to
// their widths), and installs the trigger that removes a task's Scripting and
// Link rows with the task. `converted` (may be null) receives the converted
// tables, `set_aside` (may be null) the rows left out. Fails with the first
// error.
Status PrepareSchema(Database& db, bool tag_file, std::vector<TableId>* converted,
                     std::vector<SetAside>* set_aside = nullptr);

// Copies table `id` into a new table of the declared layout, keeping every
// row and every field that still exists (rows that cannot be kept unchanged
// are set aside, see SetAside), then rebuilds its keys.
Status ConvertTable(Database& db, TableId id, std::vector<SetAside>* set_aside = nullptr);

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
