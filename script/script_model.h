#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/processes.h"
#include "store/scripting.h"

namespace vtsk {

// The meaning of Scripting rows: action names, which fields an action
// re-uses for its own values, and the small rules every user of the rows
// shares (runner, exchange file, editor). Each rule lives here once.

enum class ScriptAction {
  kSendKeystrokes,
  kWait,
  kSetFocus,
  kIfWindow,
  kIfTimeElapsed,
  kEndIf,
  kDisplayMessage,
  kStartProgram,
  kCloseProgram,
  kExitScript,
  kDde,
  kWaitForProgramEnd,  // set by the runner only
  kEnd,                // the runner's end-of-script marker, never stored
  kOther,              // the editor's placeholder, never stored
  kUnknown,            // any other text
};

struct ActionInfo {
  ScriptAction action;
  std::string_view name;   // exactly as stored in Action
  std::string_view help;   // the item editor's explanation
};

// Every named action; the first kEditorActionCount are the editor's choices
// in the editor's order.
std::span<const ActionInfo> ScriptActions();
inline constexpr int kEditorActionCount = 11;

// Compares exactly (letter case counts); trailing blanks do not count.
ScriptAction ActionFromName(std::string_view stored);
std::string_view ActionName(ScriptAction action);
std::string_view HelpText(ScriptAction action);

// Actions whose name contains "..." (the block items) take no time in a
// queued script.
bool ActionCostsNoTime(std::string_view stored);

// "Wait": "Or" in DDEApplicationName; anything else (blank too) is "And".
bool WaitIsOr(const Scripting& item);

// "If Window...": the exists-condition when WindowExistance holds "Exists"
// beyond its first character ("Window Exists"), else does-not-exist.
bool WindowConditionIsExists(std::string_view window_existance);

// "If Time Elapsed...": less-than when IfTimeElapsed contains "Less",
// greater-than otherwise.
bool TimeConditionIsLessThan(std::string_view if_time_elapsed);

// The "Start Program" option code: three characters at the front of
// DDEApplicationName. Blank or unknown characters read as (no wait, Normal,
// normal window with focus).
struct StartOptions {
  bool wait = false;
  ProcessPriority priority = ProcessPriority::kNormal;
  ShowMode show = ShowMode::kNormal;
  friend bool operator==(const StartOptions&, const StartOptions&) = default;
};
StartOptions DecodeOptionCode(std::string_view dde_application_name);
std::string EncodeOptionCode(const StartOptions& options);  // three characters

// The choices the "Advanced..." window offers, in its order, with the value
// each stands for.
struct PriorityChoice { std::string_view name; ProcessPriority priority; };
struct WindowModeChoice { std::string_view name; ShowMode show; };
std::span<const PriorityChoice> PriorityChoices();      // "Low", "Normal", "High"
std::span<const WindowModeChoice> WindowModeChoices();  // "Start and give focus", ...
// By name, as the window passes them; unknown names give Normal and
// "Start and give focus".
StartOptions OptionsFromNames(bool wait, std::string_view priority_name,
                              std::string_view window_mode_name);
// Writes the code as the whole of item.DDEApplicationName.
void SetOptionCode(Scripting& item, const StartOptions& options);

// A new item of task `task_id` at `sequence` (see NextSequence in
// script_rows.h): "Send Keystrokes", "Window Exists", "Greater Than",
// TimeElapsed 86400, everything else blank or 0.
Scripting NewScriptItem(std::int32_t task_id, std::int32_t sequence);

inline constexpr std::int32_t kDefaultTimeElapsed = 86400;

}  // namespace vtsk
