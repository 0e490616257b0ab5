#pragma once

#include <string>
#include <vector>

#include "store/table_shape.h"

namespace vtsk {

// The SQL text of one key's queries. Parameters: ?1..?n are the key's
// components in order, ?(n+1) a rowid. Results are the table's columns as in
// TableSql::columns.
struct KeySql {
  std::string create_index;
  std::string components;    // the quoted component columns, comma-separated
  std::string skip;          // the partial index's condition, "" when none
  std::string first;         // every row in key order
  std::string last;          // every row in reverse key order
  std::string at_or_after;   // key >= value, forward (rowid unbound)
  std::string at_or_before;  // key <= value, backward
  // Rows after a position: the split keeps the index range narrow on every
  // component; one row-value condition over (key, rowid) would rescan all
  // rows of an equal key on each step.
  std::string same_after;    // key == value AND rowid > ?, forward
  std::string greater;       // key > value, forward
  std::string same_before;   // key == value AND rowid < ?, backward
  std::string less;          // key < value, backward
  std::string get;           // key == value, lowest rowid
  std::string duplicate;     // key == value AND rowid <> ?: any rowid
};

// The SQL of one table, made from its shape. Columns of every SELECT:
// rowid, row_version, then the fields in declared order.
struct TableSql {
  std::string create_table;
  std::string column_list;   // "Field1" TEXT ... as in CREATE TABLE (the layout signature)
  std::string select_by_rowid;
  std::string insert;        // ?1..?n fields -> rowid, row_version
  std::string update;        // ?1..?n fields, ?(n+1) rowid, ?(n+2) version read
  std::string version_of;    // ?1 rowid -> row_version
  std::string remove;        // ?1 rowid
  std::string count;         // through the first key's index (and blank_index)
  // Index of the rows a skip-blank first key leaves out ("" when the first
  // key keeps every row), so that counting never reads the table itself.
  std::string blank_index;
  std::vector<KeySql> keys;
};

TableSql MakeTableSql(const TableShape& shape);

// The SQL of every table, by id.
const TableSql& SqlOf(TableId id);

// SQL of the table's data columns, for a CREATE TABLE under another name.
std::string CreateTableSql(const TableShape& shape, const std::string& table_name);

// The WHERE condition that finds the rows whose key `key` of table `id`
// begins with the value bound as ?1, written so that the key's (partial)
// index serves it. `value_is_blank`: ?1 is 0 or "" (then rows outside the
// index may match too, and the condition does not restrict to it).
std::string KeyLinkCondition(TableId id, int key, bool value_is_blank);
// The table to name in such a statement: with INDEXED BY its key's index
// where that index serves the condition. Naming the index matters beyond
// the guarantee: SQLite otherwise decides per bound value whether "x=?1"
// implies the partial index's condition and prepares the statement again
// at every execution with a new value. (Not allowed inside a trigger.)
std::string KeyLinkTable(TableId id, int key, bool value_is_blank);

// Quotes an SQL identifier.
std::string QuoteName(const std::string& name);

// The first column of a SELECT made by TableSql holding field 0.
inline constexpr int kFirstFieldColumn = 2;

}  // namespace vtsk
