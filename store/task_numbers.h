#pragma once

#include <cstdint>

#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// The number for a new Schedule row: the highest SCH:ID + 1 (1 for an empty
// table), raised while a row with that number exists. The caller adds the
// row right after (inside a transaction when other processes may add too).
Status NextScheduleId(Database& db, std::int32_t* id);

// Its two statements (the second takes the number as ?1); numbers start at 1,
// so leaving out the rows numbered 0, as the key does, changes nothing.
inline constexpr const char* kHighestTaskNumberSql =
    "SELECT max(\"ID\") FROM \"Schedule\" WHERE NOT (\"ID\"=0)";
inline constexpr const char* kTakenTaskNumberSql =
    "SELECT 1 FROM \"Schedule\" WHERE \"ID\"=?1 AND NOT (\"ID\"=0)";

}  // namespace vtsk
