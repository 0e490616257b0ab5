#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/table_id.h"

namespace vtsk {

// How a field is stored. Texts are fixed-width (trimmed, cut to `limit`
// characters, compared ignoring case); memos are variable texts of at most
// `limit` characters kept as written; numbers are integers with
// |value| <= limit.
enum class FieldKind { kText, kMemo, kNumber };

struct FieldShape {
  std::string name;      // the part after the prefix's colon: "Description"
  FieldKind kind;
  std::int64_t limit;
};

struct KeyShape {
  std::string name;          // "KeyDateEnabled"
  std::vector<int> fields;   // indexes into TableShape::fields, in key order
  bool unique = false;
  // A row whose components are all blank/zero is not in the key (a partial
  // index), so reading in this key's order never meets it.
  bool skip_blank = false;
};

// The declared layout of one table: drives its SQL schema and every query.
struct TableShape {
  TableId id;
  std::string label;        // "Schedule": the SQL table name and the name used in messages
  std::string store_name;   // "VTSK\!S": the name in the open/repair messages
  std::string prefix;       // "SCH"
  bool tag_file = false;    // lives in TagFile_.TPS rather than VTSK.TPS
  std::vector<FieldShape> fields;
  std::vector<KeyShape> keys;  // in the record's enum Key order

  int FieldIndex(const std::string& name) const;
  // Name of the SQL index that holds key `key`: label + "_" + key name.
  std::string IndexName(int key) const;
};

// The shape of every table, by id.
const TableShape& ShapeOf(TableId id);

}  // namespace vtsk
