#pragma once

#include <cstdint>

#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// The number for a new Schedule row: the highest SCH:ID + 1 (1 for an empty
// table), raised while a row with that number exists. The caller adds the
// row right after (inside a transaction when other processes may add too).
Status NextScheduleId(Database& db, std::int32_t* id);

// Its two statements (the second takes the number as ?1), both through the
// task number key. Numbers start at 1, so leaving out the rows numbered 0,
// as the key does, changes nothing. (The key named: see KeyLinkTable.)
inline constexpr const char* kHighestTaskNumberSql =
    "SELECT max(\"ID\") FROM \"Schedule\" INDEXED BY \"Schedule_KeyID\" WHERE NOT (\"ID\"=0)";
inline constexpr const char* kTakenTaskNumberSql =
    "SELECT 1 FROM \"Schedule\" INDEXED BY \"Schedule_KeyID\" WHERE NOT (\"ID\"=0) AND "
    "\"ID\"=?1";

}  // namespace vtsk
