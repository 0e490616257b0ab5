#include "store/table_sql.h"

#include <string>

#include "store/case_fold.h"

namespace vtsk {
namespace {

std::string ColumnDefinition(const FieldShape& field) {
  switch (field.kind) {
    case FieldKind::kText:
      // The column's collation makes every comparison and index on it ignore
      // case, for every letter (store/case_fold.h).
      return QuoteName(field.name) + " TEXT NOT NULL DEFAULT '' COLLATE " + kFoldCollation;
    case FieldKind::kMemo:
      return QuoteName(field.name) + " TEXT NOT NULL DEFAULT ''";
    case FieldKind::kNumber:
      return QuoteName(field.name) + " INTEGER NOT NULL DEFAULT 0";
  }
  return {};
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

struct KeyParts {
  std::vector<std::string> names;   // quoted component names
  std::string skip;                 // partial-index condition, "" when none
  std::string blank;                // every component blank/zero
};

KeyParts PartsOf(const TableShape& shape, const KeyShape& key) {
  KeyParts parts;
  std::vector<std::string> blank_terms;
  for (int index : key.fields) {
    const FieldShape& field = shape.fields[index];
    parts.names.push_back(QuoteName(field.name));
    blank_terms.push_back(QuoteName(field.name) +
                          (field.kind == FieldKind::kNumber ? "=0" : "=''"));
  }
  if (key.skip_blank) parts.skip = "NOT (" + Join(blank_terms, " AND ") + ")";
  parts.blank = Join(blank_terms, " AND ");
  return parts;
}

std::string Placeholders(int first, int count) {
  std::vector<std::string> marks;
  for (int i = 0; i < count; ++i) marks.push_back("?" + std::to_string(first + i));
  return Join(marks, ",");
}

KeySql MakeKeySql(const TableShape& shape, int key_index, const std::string& select) {
  const KeyShape& key = shape.keys[key_index];
  const KeyParts parts = PartsOf(shape, key);
  const int n = static_cast<int>(parts.names.size());
  const std::string table = QuoteName(shape.label);
  const std::string index = QuoteName(shape.IndexName(key_index));
  const std::string tuple = "(" + Join(parts.names, ",") + ")";
  const std::string values = "(" + Placeholders(1, n) + ")";
  const std::string rowid_mark = "?" + std::to_string(n + 1);

  std::vector<std::string> equal_terms;
  for (int i = 0; i < n; ++i) equal_terms.push_back(parts.names[i] + "=?" + std::to_string(i + 1));
  const std::string equal = Join(equal_terms, " AND ");

  std::vector<std::string> up, down;
  for (const std::string& name : parts.names) {
    up.push_back(name);
    down.push_back(name + " DESC");
  }
  up.push_back("rowid");
  down.push_back("rowid DESC");
  const std::string forward = " ORDER BY " + Join(up, ",");
  const std::string backward = " ORDER BY " + Join(down, ",");

  // The partial index is used only when the query repeats its condition.
  const std::string from = select + " INDEXED BY " + index;
  auto where = [&](const std::string& condition) {
    std::string all = parts.skip;
    if (!condition.empty()) all = all.empty() ? condition : all + " AND " + condition;
    return all.empty() ? std::string() : " WHERE " + all;
  };

  KeySql sql;
  sql.components = Join(parts.names, ",");
  sql.skip = parts.skip;
  sql.create_index = std::string("CREATE ") + (key.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
                     index + " ON " + table + tuple +
                     (parts.skip.empty() ? "" : " WHERE " + parts.skip);
  sql.first = from + where("") + forward;
  sql.last = from + where("") + backward;
  sql.at_or_after = from + where(tuple + ">=" + values) + forward;
  sql.at_or_before = from + where(tuple + "<=" + values) + backward;
  sql.same_after = from + where(equal + " AND rowid>" + rowid_mark) + forward;
  sql.greater = from + where(tuple + ">" + values) + forward;
  sql.same_before = from + where(equal + " AND rowid<" + rowid_mark) + backward;
  sql.less = from + where(tuple + "<" + values) + backward;
  sql.get = from + where(equal) + forward + " LIMIT 1";
  sql.duplicate = "SELECT rowid FROM " + table + " INDEXED BY " + index +
                  where(equal + " AND rowid<>" + rowid_mark) + " LIMIT 1";
  return sql;
}

}  // namespace

std::string KeyLinkCondition(TableId id, int key, bool value_is_blank) {
  const TableShape& shape = ShapeOf(id);
  const KeyParts parts = PartsOf(shape, shape.keys[key]);
  std::string condition = parts.names.front() + "=?1";
  // The link column alone is not the whole key: a blank value may still
  // match rows that the partial index leaves out, so only a value that is
  // not blank may use it.
  if (!value_is_blank && !parts.skip.empty()) condition += " AND " + parts.skip;
  return condition;
}

std::string KeyLinkTable(TableId id, int key, bool value_is_blank) {
  const TableShape& shape = ShapeOf(id);
  const std::string table = QuoteName(shape.label);
  if (value_is_blank && shape.keys[key].skip_blank) return table;
  return table + " INDEXED BY " + QuoteName(shape.IndexName(key));
}

std::string QuoteName(const std::string& name) { return "\"" + name + "\""; }

std::string CreateTableSql(const TableShape& shape, const std::string& table_name) {
  std::vector<std::string> columns = {"row_version INTEGER NOT NULL DEFAULT 1"};
  for (const FieldShape& field : shape.fields) columns.push_back(ColumnDefinition(field));
  // STRICT: a value of the wrong type (a text in a number column, written by
  // another tool) is refused at write. Key order and the cursors rely on
  // every number column holding an integer.
  return "CREATE TABLE " + QuoteName(table_name) + "(" + Join(columns, ", ") + ") STRICT";
}

TableSql MakeTableSql(const TableShape& shape) {
  TableSql sql;
  const std::string table = QuoteName(shape.label);
  std::vector<std::string> definitions, names, assignments;
  for (std::size_t i = 0; i < shape.fields.size(); ++i) {
    const FieldShape& field = shape.fields[i];
    definitions.push_back(ColumnDefinition(field));
    names.push_back(QuoteName(field.name));
    assignments.push_back(QuoteName(field.name) + "=?" + std::to_string(i + 1));
  }
  const int n = static_cast<int>(names.size());
  sql.column_list = Join(definitions, ", ");
  sql.create_table = CreateTableSql(shape, shape.label);
  const std::string select = "SELECT rowid,row_version," + Join(names, ",") + " FROM " + table;
  sql.select_by_rowid = select + " WHERE rowid=?1";
  // The new row's version is bound last (see Database::NewRowVersion).
  sql.insert = "INSERT INTO " + table + "(" + Join(names, ",") + ",row_version) VALUES(" +
               Placeholders(1, n + 1) + ")";
  sql.update = "UPDATE " + table + " SET " + Join(assignments, ",") +
               ",row_version=row_version+1 WHERE rowid=?" + std::to_string(n + 1) +
               " AND row_version=?" + std::to_string(n + 2);
  sql.version_of = "SELECT row_version FROM " + table + " WHERE rowid=?1";
  sql.remove = "DELETE FROM " + table + " WHERE rowid=?1";
  for (std::size_t k = 0; k < shape.keys.size(); ++k)
    sql.keys.push_back(MakeKeySql(shape, static_cast<int>(k), select));
  // A count of the table's own rows reads every page of the table; the
  // first key's index is far smaller. A skip-blank key leaves out the blank
  // rows, which a small index of their own counts.
  const KeyParts first = PartsOf(shape, shape.keys.front());
  const std::string first_index = QuoteName(shape.IndexName(0));
  if (first.skip.empty()) {
    sql.count = "SELECT count(*) FROM " + table + " INDEXED BY " + first_index;
  } else {
    const std::string blank_index = QuoteName(shape.label + "_Blank");
    sql.blank_index = "CREATE INDEX IF NOT EXISTS " + blank_index + " ON " + table + "(" +
                      first.names.front() + ") WHERE " + first.blank;
    sql.count = "SELECT (SELECT count(*) FROM " + table + " INDEXED BY " + first_index +
                " WHERE " + first.skip + ")+(SELECT count(*) FROM " + table + " INDEXED BY " +
                blank_index + " WHERE " + first.blank + ")";
  }
  return sql;
}

}  // namespace vtsk
