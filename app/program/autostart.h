#pragma once

#include <string>

#include "platform/status.h"
#include "settings/paths.h"

namespace vtsk {

// The log-in autostart entry of the desktop program: a desktop entry in
// the XDG autostart folder ($XDG_CONFIG_HOME/autostart, beside the
// program's own config folder), which the user switches on or off.
std::string AutostartEntryPath(const Paths& paths);

// The entry's text, starting `program` (an absolute path).
std::string AutostartEntryText(const std::string& program);

// Writes (on) or removes (off) the entry. Removing a missing entry is fine.
Status SetAutostart(const Paths& paths, const std::string& program, bool on);

bool AutostartIsOn(const Paths& paths);

}  // namespace vtsk
