#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace vtsk {

// Looks up one environment variable; nullopt when it is not set.
using Environment =
    std::function<std::optional<std::string>(std::string_view name)>;

// The real process environment (getenv). Only main() and the command-line
// tool should call this; everything else is handed an Environment.
Environment ProcessEnvironment();

// Where the program's files live.
struct Paths {
  // VTSK.TPS, TagFile_.TPS, VTSKEvnt.LOG, POSITION.INI, KEYCODES.TXT:
  // $VANTASKEL_HOME (a relative one taken from the current folder), else
  // $XDG_DATA_HOME/vantaskel, else
  // ~/.local/share/vantaskel.
  std::string data_folder;
  // VTSK.INI and WIN.INI: $XDG_CONFIG_HOME/vantaskel, else
  // ~/.config/vantaskel.
  std::string config_folder;
};

// Resolves both folders (nothing is created). XDG variables that are empty
// or not absolute are ignored, as the XDG rules say. Fails only when a
// folder would need $HOME and it is not set.
Status ResolvePaths(const Environment& env, Paths* out);

// The file a profile-file name refers to. A bare name ("VTSK.INI") is in
// the config folder, as the Windows-directory files were; an empty name
// means "WIN.INI" there; a name with a folder part (".\POSITION.INI") is
// taken relative to the data folder, "\" read as "/".
std::string IniPath(const Paths& paths, std::string_view name);

}  // namespace vtsk
