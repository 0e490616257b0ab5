#pragma once

#include <cstdint>

#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// The number for a new Schedule row: the highest SCH:ID + 1 (1 for an empty
// table), raised while a row with that number exists. The caller adds the
// row right after (inside a transaction when other processes may add too).
Status NextScheduleId(Database& db, std::int32_t* id);

}  // namespace vtsk
