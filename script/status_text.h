#pragma once

#include <string>

#include "script/script_entry.h"

namespace vtsk {

// The status-line text (zone 2 of the frame) describing a queue entry, such
// as "Send Keystrokes:abc" or "Wait:5 seconds Connect To".
std::string StatusText(const ScriptEntry& entry);

// Shown when the queue has run empty.
inline constexpr const char* kScriptCompletedText = "Script completed";

}  // namespace vtsk
