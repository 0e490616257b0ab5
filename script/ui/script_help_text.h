#pragma once

#include <string>
#include <string_view>

namespace vtsk {

// The help text the item form shows for an action's stored help text. A few
// phrases name things that exist only on another system (its dialog, its
// program names, its document launcher, the ".EXE" of the closing helper);
// they are replaced by what is true here. Everything else stays word for word.
std::string DesktopHelpText(std::string_view help);

}  // namespace vtsk
