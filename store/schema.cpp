#include "store/schema.h"

#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <set>
#include <strings.h>

#include "store/record_layout.h"
#include "store/table_sql.h"

namespace vtsk {
namespace {

// One row per table name (the primary key), so RecordLayoutOf's INSERT OR REPLACE overwrites the
// table's earlier record.
constexpr const char* kLayoutTable =
    "CREATE TABLE IF NOT EXISTS vtsk_layout(name TEXT PRIMARY KEY, version INTEGER NOT NULL, "
    "columns TEXT NOT NULL)";
// SchemaIsCurrent looks for both trigger names in the main file; a file lacking either one goes
// through PrepareSchema again.
constexpr const char* kChildrenTrigger = "Schedule_RemoveChildren";
constexpr const char* kBlankChildrenTrigger = "Schedule_RemoveBlankChildren";

// Removing a task by any path (a form, the due scan, a raw statement) takes
// its script items and contact links with it: task numbers are reused after
// the highest task is removed, and orphans would attach themselves to the
// next new task (which would then type another task's keystrokes). The
// statements go through the children's keys; a task numbered 0 (which no
// key holds) has its own trigger.
std::string ChildrenTriggerSql(bool blank) {
  // Builds one DELETE for a child table: the key's link condition, with its first "?1" replaced by
  // old."ID", the ID of the removed Schedule row.
  auto remove = [&](TableId child, int key) {
    std::string condition = KeyLinkCondition(child, key, blank);
    condition.replace(condition.find("?1"), 2, "old.\"ID\"");
    return "DELETE FROM " + QuoteName(ShapeOf(child).label) + " WHERE " + condition + "; ";
  };
  // The WHEN clause splits rows with ID 0 from the rest, so exactly one of the two triggers fires
  // for each removed row. Each trigger removes Scripting rows through Scripting::KeyID and Link
  // rows through Link::KeySchedule.
  return std::string("CREATE TRIGGER IF NOT EXISTS ") +
         (blank ? kBlankChildrenTrigger : kChildrenTrigger) +
         " AFTER DELETE ON \"Schedule\" WHEN old.\"ID\"" + (blank ? "=0" : "<>0") + " BEGIN " +
         remove(TableId::kScripting, Scripting::KeyID) +
         remove(TableId::kLink, Link::KeySchedule) + "END";
}

// Runs `sql` and collects the first column of every row as text.
Status Column(Database& db, const std::string& sql, std::vector<std::string>* out) {
  // The statement is prepared afresh on each call and is not cached.
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &statement, nullptr);
  if (rc != SQLITE_OK) return db.Fail(rc, sql);
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // A NULL value is collected as an empty string, so `out` gets one entry per row.
    out->push_back(text ? text : "");
  }
  // The statement is finalized before rc is checked, so it is released on a step failure too.
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return db.Fail(rc, sql);
  return {};
}

// Makes an SQL string literal by doubling each single quote: O'Brien becomes 'O''Brien'.
std::string Literal(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// kMissing: no such table. kCurrent: its vtsk_layout row equals the declared version and column
// list. kDiffers: the table exists but that row is absent or different.
enum class LayoutState { kMissing, kCurrent, kDiffers };

Status StateOf(Database& db, const TableShape& shape, LayoutState* state) {
  std::vector<std::string> exists;
  if (Status s = Column(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=" +
                                Literal(shape.label), &exists);
      !s.ok())
    return s;
  if (exists.empty()) {
    *state = LayoutState::kMissing;
    return {};
  }
  std::vector<std::string> recorded;
  if (Status s = Column(db, "SELECT version || ':' || columns FROM vtsk_layout WHERE name=" +
                                Literal(shape.label), &recorded);
      !s.ok())
    return s;
  // For example, "2:" followed by the column list. A table with no vtsk_layout row leaves
  // `recorded` empty and counts as kDiffers, so it is converted rather than created.
  const std::string declared =
      std::to_string(kLayoutVersion) + ":" + SqlOf(shape.id).column_list;
  *state = !recorded.empty() && recorded[0] == declared ? LayoutState::kCurrent
                                                        : LayoutState::kDiffers;
  return {};
}

Status RecordLayoutOf(Database& db, const TableShape& shape) {
  return db.Exec("INSERT OR REPLACE INTO vtsk_layout VALUES(" + Literal(shape.label) + "," +
                 std::to_string(kLayoutVersion) + "," + Literal(SqlOf(shape.id).column_list) +
                 ")");
}

// Runs every key's index statement, then the optional extra index for blank values, stopping at
// the first failure.
Status CreateKeys(Database& db, const TableShape& shape) {
  for (const KeySql& key : SqlOf(shape.id).keys)
    if (Status s = db.Exec(key.create_index); !s.ok()) return s;
  if (!SqlOf(shape.id).blank_index.empty())
    if (Status s = db.Exec(SqlOf(shape.id).blank_index); !s.ok()) return s;
  return {};
}

// The layout is recorded last, so a later SchemaIsCurrent only finds the table current once its
// keys exist.
Status CreateTable(Database& db, const TableShape& shape) {
  if (Status s = db.Exec(SqlOf(shape.id).create_table); !s.ok()) return s;
  if (Status s = CreateKeys(db, shape); !s.ok()) return s;
  return RecordLayoutOf(db, shape);
}

// Runs `work` in a transaction of its own, or inside the caller's.
template <class Work>
Status InTransaction(Database& db, Work work) {
  // The work owns the transaction only when none is open. Inside a caller's transaction, a failure
  // is returned without a rollback, so the owner of the outer transaction decides.
  const bool own = !db.InTransaction();
  if (own)
    if (Status s = db.Begin(10); !s.ok()) return s;
  Status status = work();
  if (!own) return status;
  if (!status.ok()) {
    db.Rollback();
    return status;
  }
  return db.Commit();
}

}  // namespace

// The tag file holds only kTagFile; the main file holds the other eleven tables. SchemaIsCurrent,
// PrepareSchema and CheckFile all walk this list.
std::vector<TableId> TablesOfFile(bool tag_file) {
  if (tag_file) return {TableId::kTagFile};
  return {TableId::kCategories, TableId::kClipboard, TableId::kConfiguration,
          TableId::kContact,    TableId::kContactCategories, TableId::kHolidays,
          TableId::kLink,       TableId::kSchedule,   TableId::kScripting,
          TableId::kTodo,       TableId::kWindowLookup};
}

namespace {

// Whether number column `column` of a row holds a whole number that
// survives the conversion unchanged (a blank text counts as 0).
std::string WholeNumber(const std::string& column) {
  // Examples: NULL and integers pass; real 3.0 passes and 3.5 fails; text ' 42 ' trims to '42',
  // which casts back to '42' and passes; '042' becomes '42' and fails; 'abc' becomes '0' and
  // fails.
  return "(typeof(" + column + ") IN ('integer','null') OR (typeof(" + column + ")='real' AND " +
         column + "=CAST(" + column + " AS INTEGER)) OR (typeof(" + column + ")='text' AND (trim(" +
         column + ")='' OR CAST(CAST(" + column + " AS INTEGER) AS TEXT)=trim(" + column + "))))";
}

// Tries base, then base2, base3, …, returning the first name absent from sqlite_master. For
// example, with "Schedule_SetAside" taken, it returns "Schedule_SetAside2". If the lookup itself
// fails, the current candidate is returned.
std::string FreeTableName(Database& db, const std::string& base) {
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + std::to_string(n);
    std::vector<std::string> found;
    if (!Column(db, "SELECT name FROM sqlite_master WHERE name=" + Literal(name), &found).ok() ||
        found.empty())
      return name;
  }
}

}  // namespace

Status ConvertTable(Database& db, TableId id, std::vector<SetAside>* set_aside) {
  const TableShape& shape = ShapeOf(id);
  return InTransaction(db, [&]() -> Status {
    std::vector<std::string> old_columns;
    if (Status s = Column(db, "SELECT name FROM pragma_table_info(" + Literal(shape.label) + ")",
                          &old_columns);
        !s.ok())
      return s;
    // Column names are compared without regard to ASCII case, so an old column whose name differs
    // only in case is still carried over.
    auto has = [&](const std::string& name) {
      for (const std::string& column : old_columns)
        if (strcasecmp(column.c_str(), name.c_str()) == 0) return true;
      return false;
    };
    // The rowid is copied, so rows keep their row numbers and a set-aside row's OldRowid matches.
    // row_version is carried over when present, with NULL becoming 1; otherwise every row starts
    // at version 1.
    std::string names = "rowid,row_version", values = "rowid,";
    values += has("row_version") ? "coalesce(CAST(row_version AS INTEGER),1)" : "1";
    // Starts as true and gains one WholeNumber test per carried number field. Rows failing it are
    // not copied into the scratch table and go aside.
    std::string whole = "1";
    for (const FieldShape& field : shape.fields) {
      if (!has(field.name)) continue;   // a new field starts blank/zero
      const std::string column = QuoteName(field.name);
      names += "," + column;
      switch (field.kind) {
        // NULL becomes '', and the text is cut to `limit` characters with trailing blanks removed,
        // as the store keeps texts. Memos below are cut but not trimmed.
        case FieldKind::kText:
          values += ",rtrim(substr(CAST(coalesce(" + column + ",'') AS TEXT),1," +
                    std::to_string(field.limit) + "),' ')";
          break;
        case FieldKind::kMemo:
          values += ",substr(CAST(coalesce(" + column + ",'') AS TEXT),1," +
                    std::to_string(field.limit) + ")";
          break;
        case FieldKind::kNumber:
          values += ",CAST(coalesce(" + column + ",0) AS INTEGER)";
          whole += " AND " + WholeNumber(column);
          break;
      }
    }
    const std::string old_table = QuoteName(shape.label);
    const std::string scratch = "vtsk_convert";
    // Drops any scratch table left by an earlier conversion, since CREATE below would fail on it.
    if (Status s = db.Exec("DROP TABLE IF EXISTS " + scratch); !s.ok()) return s;
    if (Status s = db.Exec(CreateTableSql(shape, scratch)); !s.ok()) return s;
    if (Status s = db.Exec("INSERT INTO " + scratch + "(" + names + ") SELECT " + values +
                           " FROM " + old_table + " WHERE " + whole);
        !s.ok())
      return s;

    // Rows that cannot be kept unchanged are copied aside as they were.
    const std::string aside_name = FreeTableName(db, shape.label + "_SetAside");
    const std::string aside = QuoteName(aside_name);
    // WHERE 0 makes an empty table with the old table's columns plus OldRowid first. The rows
    // copied into it keep their original, unconverted values.
    if (Status s = db.Exec("CREATE TABLE " + aside + " AS SELECT rowid AS OldRowid,* FROM " +
                           old_table + " WHERE 0");
        !s.ok())
      return s;
    if (Status s = db.Exec("INSERT INTO " + aside + " SELECT rowid,* FROM " + old_table +
                           " WHERE NOT (" + whole + ")");
        !s.ok())
      return s;
    // Values that the key rules now take as equal ("Büro", "BÜRO"): the first
    // row keeps the value, the later ones are set aside.
    for (std::size_t k = 0; k < shape.keys.size(); ++k) {
      if (!shape.keys[k].unique) continue;
      const KeySql& key = SqlOf(id).keys[k];
      const std::string in_key = key.skip.empty() ? "1" : key.skip;
      const std::string repeats = "SELECT rowid FROM " + scratch + " WHERE " + in_key +
                                  " EXCEPT SELECT min(rowid) FROM " + scratch + " WHERE " +
                                  in_key + " GROUP BY " + key.components;
      if (Status s = db.Exec("INSERT INTO " + aside + " SELECT rowid,* FROM " + old_table +
                             " WHERE rowid IN (" + repeats + ")");
          !s.ok())
        return s;
      if (Status s = db.Exec("DELETE FROM " + scratch + " WHERE rowid IN (" + repeats + ")");
          !s.ok())
        return s;
    }
    std::vector<std::string> aside_rows;
    if (Status s = Column(db, "SELECT count(*) FROM " + aside, &aside_rows); !s.ok()) return s;
    const std::int64_t kept_apart = aside_rows.empty() ? 0 : std::atoll(aside_rows[0].c_str());
    // An empty set-aside table is dropped. A non-empty one stays in the file even when the caller
    // passed no `set_aside` list.
    if (kept_apart == 0) {
      if (Status s = db.Exec("DROP TABLE " + aside); !s.ok()) return s;
    } else if (set_aside != nullptr) {
      set_aside->push_back({id, aside_name, kept_apart});
    }

    // The old table is dropped before the rename takes its name; its keys are then created on the
    // renamed table.
    if (Status s = db.Exec("DROP TABLE " + old_table); !s.ok()) return s;
    if (Status s = db.Exec("ALTER TABLE " + scratch + " RENAME TO " + old_table); !s.ok())
      return s;
    if (Status s = CreateKeys(db, shape); !s.ok()) return s;
    db.NoteWrite();
    // Recording the layout inside the same transaction means a failed conversion leaves the old
    // record, and the old table, in place.
    return RecordLayoutOf(db, shape);
  });
}

// True when every table of the file exists with the declared layout and the
// trigger is in place: the case at nearly every start, answered by reading
// alone, so that opening the store writes nothing to it.
Status SchemaIsCurrent(Database& db, bool tag_file, bool* current) {
  *current = false;
  std::vector<std::string> objects;
  if (Status s = Column(db, "SELECT type || ' ' || name FROM sqlite_master "
                            "WHERE type IN ('table', 'trigger')", &objects);
      !s.ok())
    return s;
  const std::set<std::string> have(objects.begin(), objects.end());
  // A file without vtsk_layout (new, or never prepared) is never current.
  if (!have.contains("table vtsk_layout")) return {};
  if (!tag_file && (!have.contains(std::string("trigger ") + kChildrenTrigger) ||
                    !have.contains(std::string("trigger ") + kBlankChildrenTrigger)))
    return {};
  std::vector<std::string> recorded;
  if (Status s = Column(db, "SELECT name || '=' || version || ':' || columns FROM vtsk_layout",
                        &recorded);
      !s.ok())
    return s;
  const std::set<std::string> layouts(recorded.begin(), recorded.end());
  // Each table needs both its own entry in sqlite_master and a matching "name=version:columns"
  // record.
  for (TableId id : TablesOfFile(tag_file)) {
    const TableShape& shape = ShapeOf(id);
    if (!have.contains("table " + shape.label)) return {};
    if (!layouts.contains(shape.label + "=" + std::to_string(kLayoutVersion) + ":" +
                          SqlOf(shape.id).column_list))
      return {};
  }
  *current = true;
  return {};
}

Status PrepareSchema(Database& db, bool tag_file, std::vector<TableId>* converted,
                     std::vector<SetAside>* set_aside) {
  bool current = false;
  // Returns early on a read error or when nothing needs doing, so a current file is opened without
  // any write.
  if (Status s = SchemaIsCurrent(db, tag_file, &current); !s.ok() || current) return s;
  return InTransaction(db, [&]() -> Status {
    if (Status s = db.Exec(kLayoutTable); !s.ok()) return s;
    // The trigger names Scripting and Link; renaming tables under it while
    // they are converted would fail, so it is put back at the end.
    if (!tag_file)
      for (const char* trigger : {kChildrenTrigger, kBlankChildrenTrigger})
        if (Status s = db.Exec(std::string("DROP TRIGGER IF EXISTS ") + trigger); !s.ok())
          return s;
    // Runs after the triggers are dropped, because renaming tables under the triggers would fail.
    for (TableId id : TablesOfFile(tag_file)) {
      const TableShape& shape = ShapeOf(id);
      LayoutState state = LayoutState::kMissing;
      if (Status s = StateOf(db, shape, &state); !s.ok()) return s;
      if (state == LayoutState::kMissing) {
        if (Status s = CreateTable(db, shape); !s.ok()) return s;
      } else if (state == LayoutState::kDiffers) {
        if (Status s = ConvertTable(db, id, set_aside); !s.ok()) return s;
        if (converted != nullptr) converted->push_back(id);
      }
    }
    // Both variants are installed: the one for ID 0 and the one for every other ID.
    if (!tag_file)
      for (bool blank : {false, true})
        if (Status s = db.Exec(ChildrenTriggerSql(blank)); !s.ok()) return s;
    return {};
  });
}

Status CheckFile(Database& db, bool tag_file, FileCheck* check) {
  *check = FileCheck{};
  if (Status s = Column(db, "PRAGMA integrity_check", &check->report); !s.ok()) return s;
  // A report of the single line "ok" means the file is sound. The report is then cleared, so an
  // empty report stands for a sound file.
  if (check->report.size() == 1 && check->report[0] == "ok") {
    check->report.clear();
    return {};
  }
  // Which table each b-tree (by root page) and each index belongs to.
  std::map<long, std::pair<TableId, bool>> roots;   // root page -> (table, is index)
  std::vector<std::pair<std::string, TableId>> indexes;
  for (TableId id : TablesOfFile(tag_file)) {
    const TableShape& shape = ShapeOf(id);
    std::vector<std::string> rows;
    if (Status s = Column(db, "SELECT type || ' ' || name || ' ' || rootpage FROM sqlite_master "
                              "WHERE tbl_name=" + Literal(shape.label),
                          &rows);
        !s.ok())
      return s;
    // Each row reads "type name rootpage". The name is taken between the first and the last space,
    // so "index Schedule_Key1 17" gives an index named Schedule_Key1 at root page 17. Triggers
    // have root 0 and are not mapped.
    for (const std::string& row : rows) {
      const auto first = row.find(' '), last = row.rfind(' ');
      const std::string type = row.substr(0, first);
      const std::string name = row.substr(first + 1, last - first - 1);
      const long root = std::atol(row.c_str() + last + 1);
      if (type == "index") indexes.emplace_back(name, id);
      if (root > 0) roots[root] = {id, type == "index"};
    }
  }
  // A line naming one of the file's indexes marks that table's keys. Otherwise a page number after
  // "Tree " or "tree page " is looked up: an index root marks keys and a table root marks data.
  // For example, "On tree page 17 ..." with 17 the Schedule table's root adds kSchedule to
  // bad_data. Lines matched nowhere set damaged_elsewhere.
  for (const std::string& line : check->report) {
    bool placed = false;
    for (const auto& [name, id] : indexes) {
      if (line.find("index " + name) != std::string::npos) {
        check->bad_keys.insert(id);
        placed = true;
      }
    }
    // "Tree N page M ..." and "On tree page N ..." name a b-tree by root page.
    for (const char* marker : {"Tree ", "tree page "}) {
      const auto at = line.find(marker);
      if (placed || at == std::string::npos) continue;
      const long root = std::atol(line.c_str() + at + std::string(marker).size());
      auto found = roots.find(root);
      if (found == roots.end()) continue;
      (found->second.second ? check->bad_keys : check->bad_data).insert(found->second.first);
      placed = true;
    }
    if (!placed) check->damaged_elsewhere = true;
  }
  return {};
}

}  // namespace vtsk
