#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/status.h"
#include "settings/advance_warning.h"
#include "settings/config_store.h"
#include "settings/settings.h"

namespace vtsk {

// The login name of the user running the program; nullopt when none can be
// found. Only asked in multi-user mode with a blank UserID.
using LoginNameSource = std::function<std::optional<std::string>()>;

// The real one: the login name of the process's user (getlogin, else the
// password entry of the effective user).
std::optional<std::string> SystemLoginName();

// Fills every stored setting of `settings` and CurrentUser from the table
// (falling back to VTSK.INI, or WIN.INI for DateFormat), in the fixed order
// the keys have always been read in, applying each key's conversion:
// inverted flags, ScriptingDelay at least 50, BurstSize 0 -> 7,
// MaxClipboardEntries 50 when nothing is stored, DateFormat "d3" when
// nothing is stored (that default is then stored). Keys that live only in
// INI files (Debug, Monitor Windows, MaxWindows) and LastWAVFile are left
// alone; see LoadIniSwitches.
//
// Current user: blank unless MultiUser is set; then a blank UserID is
// filled with the login name (when there is one) and copied into
// CurrentUser. UserID itself is written back only by SaveSettings.
void LoadSettings(ConfigStore& config, const LoginNameSource& login_name,
                  Settings* settings);

// Reads the switches kept only in INI files: Debug from VTSK.INI
// [Settings]; "Monitor Windows" from WIN.INI [Vantaskel] and, only when it
// is not blank, MaxWindows (100 when blank). A missing file reads as empty;
// so does one that cannot be read or is refused (see IniFile::Load), and
// the first such failure, naming its file, is returned for the caller to
// tell the user.
Status LoadIniSwitches(const Paths& paths, Settings* settings);

// The settings window's OK: writes every key it edits, in its order, in one
// transaction, with RepeatAlarmInterval 0 or at least 5 (see
// RepeatAlarmInterval); reads ScriptingDelay and BurstSize back with the
// loading rules; when DateFormat differs from `date_format_when_opened`
// (the code the window showed when it opened) tells the user that open
// windows keep their old format ("Information" box); writes DateFormat
// last, on its own. Failures are shown by PutConfig; the first one is
// returned.
Status SaveSettings(ConfigStore& config, std::string_view date_format_when_opened,
                    Settings* settings);

inline constexpr std::string_view kDateFormatChangedMessage =
    "Date format changes will not affect currently open windows.  You can close and "
    "re-open windows, or exit and restart Vantaskel to view information using the new "
    "date format.";

// Reads section "Warning" of VTSK.INI (see AdvanceWarningDefaults); a
// missing or unreadable file gives the defaults.
AdvanceWarningDefaults ReadAdvanceWarningDefaults(const Paths& paths);

// Writes the program's version text under "Version" (at every start).
Status WriteVersion(ConfigStore& config, std::string_view version_text);

}  // namespace vtsk
