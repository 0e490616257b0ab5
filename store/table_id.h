#pragma once

namespace vtsk {

// The tables of VTSK.TPS, and the tag file TagFile_.TPS (kTagFile).
enum class TableId {
  kCategories,
  kClipboard,
  kConfiguration,
  kContact,
  kContactCategories,
  kHolidays,
  kLink,
  kSchedule,
  kScripting,
  kTodo,
  kWindowLookup,
  kTagFile,
};

inline constexpr int kTableCount = 12;

}  // namespace vtsk
