#pragma once

#include <cstdint>

#include "engine/calendar.h"
#include "engine/reminders.h"
#include "platform/clock.h"
#include "platform/status.h"
#include "store/database.h"
#include "store/schedule.h"

namespace vtsk {

inline constexpr Time kSnoozeInterval = 10 * kOneMinute;

// The task that shows `reminder` again: a "Display Message" task of category
// "Snooze", "Once" at `now` + 10 minutes (past midnight: the next day),
// skipped when missed. No alarm, no user, no program, no advance warning;
// the ID is left 0 for the numbering rule.
Schedule SnoozeTask(const Reminder& reminder, Moment now);

// Adds SnoozeTask(reminder, now from `clock`) under the next task number,
// numbering and adding in one transaction (or inside the caller's). On
// failure nothing is added and the store's error comes back, so that the
// reminder window can stay open and say why; on success `*id` (when given)
// is the new task's number.
Status Snooze(Database& db, const Reminder& reminder, const Clock& clock,
              std::int32_t* id = nullptr);

}  // namespace vtsk
