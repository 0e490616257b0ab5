#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/calendar.h"
#include "platform/clock.h"
#include "platform/status.h"
#include "store/database.h"
#include "store/schedule.h"

namespace vtsk {

// One item of the Quick Start menu and how far ahead it starts the copy.
struct QuickStartChoice {
  std::string_view caption;
  Time interval;   // hundredths of a second
};

inline constexpr std::array<QuickStartChoice, 6> kQuickStartChoices = {{
    {"5 minutes", 5 * kOneMinute},
    {"10 minutes", 10 * kOneMinute},
    {"30 minutes", 30 * kOneMinute},
    {"1 hour", kOneHour},
    {"2 hours", 2 * kOneHour},
    {"3 hours", 3 * kOneHour},
}};

// The popup menu: the choices, a separator and "Cancel", in menu notation
// ("5 minutes|...|3 hours|-|Cancel").
std::string QuickStartMenu();

// The interval of menu item `item` (1-based, the separator not counted);
// nullopt for "Cancel" (7), a closed menu (0) or anything else.
std::optional<Time> QuickStartInterval(int item);

// The one-off copy of `selected`: "Once" at `now` + `interval` + one second
// (past midnight: the next day), enabled, not completed, not skipped, no
// advance warning pending. The copy is its own task: it is not passed over
// (SkipNextTime) and not linked to the original's shifted copy
// (ExceptionLink). Every other field, the message included, is the original's.
Schedule QuickStartCopy(const Schedule& selected, Moment now, Time interval);

// Adds QuickStartCopy(selected, now from `clock`, interval) under the next
// task number and gives it a copy of the script items of task `selected.ID`,
// all in one transaction (or inside the caller's): either the copy and its
// whole script are added, or nothing. `selected` itself is not changed in
// the table. On success `*id` (when given) is the copy's number.
Status QuickStart(Database& db, const Schedule& selected, const Clock& clock, Time interval,
                  std::int32_t* id = nullptr);

}  // namespace vtsk
