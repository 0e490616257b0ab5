#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/cli/cli_result.h"
#include "engine/run_preview.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "store/schedule.h"
#include "store/store.h"

namespace vtsk::cli {

// The moments at which stored task `id` would run (PreviewRuns on the task,
// its shifted copy and, when it excludes holidays, the holiday list), at
// most `count`. `task` receives the task. Exit 2 when there is no such
// task, 1 when it cannot be read.
CliResult ForEachRunMoment(Store& store, std::int32_t id, Date today, long long count,
                           Dialogs& dialogs, const std::function<void(const RunMoment&)>& sink,
                           Schedule* task = nullptr);

// One line of `vtsk next`: "Mon 2027-01-04 09:00", then " (moved from
// YYYY-MM-DD)" for a run on a shifted copy, then two blanks and the time
// left from now ("in 2 days 13 h").
void AppendMomentLine(std::string& out, const RunMoment& moment, Date today, Time now);

// The same as a JSON object: {"weekday":..,"date":..,"time":..,"moved-from":..}.
void AppendMomentJson(std::string& out, const RunMoment& moment);

// `vtsk next`: prints the moments of task `id` on standard output, one line
// each (AppendMomentLine) or, with `json`, as a JSON array.
CliResult PrintRunMoments(Store& store, std::int32_t id, long long count, bool json,
                          const Clock& clock, Dialogs& dialogs);

// "Mon 2026-12-14 09:00", the first moment task `id` would run; "no
// further run" when there is none.
std::string NextRunText(Store& store, std::int32_t id, Date today, Dialogs& dialogs);

}  // namespace vtsk::cli
