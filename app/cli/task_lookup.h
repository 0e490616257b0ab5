#pragma once

#include <cstdint>
#include <string>

#include "app/cli/cli_result.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk::cli {

// A task ID typed by the user: a whole number from 1 up (exit 2 otherwise).
CliResult ParseTaskId(const std::string& text, std::int32_t* id);

// Reads task `id` into `schedule.rec`; exit 2 "no task with ID n" when the
// table has none, exit 1 on a read error.
CliResult ReadTask(Table<Schedule>& schedule, std::int32_t id);

}  // namespace vtsk::cli
