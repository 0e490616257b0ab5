#pragma once

#include <string>

#include "engine/reminders.h"

namespace vtsk::cli {

// Whether this session has a message bus: $DBUS_SESSION_BUS_ADDRESS, or the
// per-user bus socket in $XDG_RUNTIME_DIR.
bool SessionBusPresent();

// Shows `reminder` as a desktop notification through the companion VTMsg
// (found on PATH; the scheduler puts its own folder first), started detached
// with its title and text as arguments, so no shell reads them. VTMsg's
// output goes to `output_fd` (-1: ours). Returns "" when it started, else
// why not.
std::string NotifyThroughCompanion(const Reminder& reminder, int output_fd);

}  // namespace vtsk::cli
