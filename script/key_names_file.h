#pragma once

#include <string>

#include "platform/status.h"

namespace vtsk {

// The text of KEYCODES.TXT: every key name of the keystroke notation, in
// brackets as typed in a script, with its key code. Lines end with LF.
std::string KeyNamesText();

// Writes KeyNamesText() to `path`, replacing the file. kOther with the
// system's reason when it cannot be written.
Status WriteKeyNamesFile(const std::string& path);

}  // namespace vtsk
