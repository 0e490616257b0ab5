#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/categories.h"
#include "store/clipboard.h"
#include "store/configuration.h"
#include "store/contact.h"
#include "store/holidays.h"
#include "store/link.h"
#include "store/schedule.h"
#include "store/scripting.h"
#include "store/table_id.h"
#include "store/table_shape.h"
#include "store/table_sql.h"
#include "store/tag_file.h"
#include "store/todo.h"
#include "store/window_lookup.h"

namespace vtsk {

// Reads and writes one field of a record R: `text` for texts and memos,
// `get`/`set` for numbers.
template <class R>
struct FieldAccess {
  std::string R::*text = nullptr;
  std::int64_t (*get)(const R&) = nullptr;
  void (*set)(R&, std::int64_t) = nullptr;
};

// A table's shape, its SQL, and how its fields map onto the record type.
template <class R>
struct RecordLayout {
  TableShape shape;
  TableSql sql;
  std::vector<FieldAccess<R>> access;   // parallel to shape.fields
};

// The layout of record type R (defined once per type in table_layouts.cpp).
template <class R>
const RecordLayout<R>& LayoutOf();

template <class R> constexpr TableId kTableIdOf = TableId::kSchedule;
template <> inline constexpr TableId kTableIdOf<Categories> = TableId::kCategories;
template <> inline constexpr TableId kTableIdOf<Clipboard> = TableId::kClipboard;
template <> inline constexpr TableId kTableIdOf<Configuration> = TableId::kConfiguration;
template <> inline constexpr TableId kTableIdOf<Contact> = TableId::kContact;
template <> inline constexpr TableId kTableIdOf<ContactCategories> = TableId::kContactCategories;
template <> inline constexpr TableId kTableIdOf<Holidays> = TableId::kHolidays;
template <> inline constexpr TableId kTableIdOf<Link> = TableId::kLink;
template <> inline constexpr TableId kTableIdOf<Schedule> = TableId::kSchedule;
template <> inline constexpr TableId kTableIdOf<Scripting> = TableId::kScripting;
template <> inline constexpr TableId kTableIdOf<Todo> = TableId::kTodo;
template <> inline constexpr TableId kTableIdOf<WindowLookup> = TableId::kWindowLookup;
template <> inline constexpr TableId kTableIdOf<TagFile> = TableId::kTagFile;

}  // namespace vtsk
