#pragma once

#include <string>

#include "store/scripting.h"

namespace vtsk {

// Width of the "Details" text of the script list and the script report.
inline constexpr int kScriptDetailsWidth = 80;

// The one-line summary of an item that the script list ("Details") and the
// script report print beside its action name, cut to kScriptDetailsWidth
// characters. Actions without values to show give "".
std::string ScriptItemDetails(const Scripting& item);

}  // namespace vtsk
