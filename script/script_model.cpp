/*
 * Gives Scripting rows their meaning through fixed tables and small text tests. The action table
 * pairs each ScriptAction with its stored name and help text, and the three lookups scan it from
 * the front. The predicates read a condition out of one text field each: the Wait join, the window
 * condition and the time comparison. "Start Program" options travel as a three-character code in
 * DDEApplicationName: decoded with defaults, encoded from enum values, or built from the names the
 * "Advanced..." window offers. NewScriptItem gives the defaults every new row starts from.
 */
#include "script/script_model.h"

#include <array>

#include "script/text_fields.h"

namespace vtsk {
namespace {

// Fourteen entries: the eleven editor choices in the editor's order, then the runner's and
// editor's own three. ScriptActions exposes this order, so reordering it reorders the editor's
// list. The last three have empty help, so HelpText returns an empty view for them. The lookups
// stop at the first match, so a repeated name would hide every entry after it.
constexpr std::array<ActionInfo, 14> kActions = {{
    {ScriptAction::kSendKeystrokes, "Send Keystrokes",
     R"(Enter the keystrokes you wish to send to the application that currently has "focus".  This would be the program you just started, or another that you specifically or manually focused on.  To enter special keycodes, use the square braces ("[]") and a keystroke name.  For example "[AltB]" would send an Alt-B to the program with focus.)"},
    {ScriptAction::kWait, "Wait",
     R"(This script action waits for a number of seconds to pass, and/or a window with a specific title to appear.  Leave blank whichever does not apply.  For the window, enter:  (a) The exact title - for example, "Connect To" (not case sensitive).  (b) The first few unique characters followed by an asterisk - for example: "Untitled - *".  (c) An asterisk followed by a phrase to find anywhere in the window title. Example: "*Notepad"  (d) A tilde followed by (a), (b), or (c) above to wait for a window to NOT exist (disappear). )"},
    {ScriptAction::kSetFocus, "Set Focus",
     R"(This script action gives the "focus" to another application.  Enter one of the following:  |  (a) The exact title - for example, "Connect To" (not case sensitive).  (b) The first few unique characters followed by an asterisk - for example: "Untitled - *".  (c) An asterisk followed by a phrase to find anywhere in the window title - for example, "*Notepad".    (d) An executable name - for example, "notepad.exe".)"},
    {ScriptAction::kIfWindow, "If Window...",
     R"(The script items you enter between this item and the next "End If" item will only execute if the condition you specify is true.  For the window title, you can enter:   (a) The exact title - for example, "Connect To" (not case sensitive).  (b) The first few unique characters followed by an asterisk - for example: "Untitled - *".  (c) An asterisk followed by a phrase to find anywhere in the window title. Example: "*Notepad")"},
    {ScriptAction::kIfTimeElapsed, "If Time Elapsed...",
     R"(The script items you enter between this item and the next "End If" item will only execute if the condition you specify is true.  The time elapsed is measured from the execution of the first script item to this script item, in seconds.)"},
    {ScriptAction::kEndIf, "...End If", "No information is required for this action."},
    {ScriptAction::kDisplayMessage, "Display Message",
     "This will display a message with a title, and OK button."},
    {ScriptAction::kStartProgram, "Start Program",
     R"(This will start another program.  Enter a program to run in the "command" field, or use the BROWSE button to select one using the standard Windows dialog.  If you're using Windows 95, you can also enter the name of a document (for example, "Brookvale Varorivir.URL"). Optionally, you may enter a path in the "Start In" field.  When you select a program in step 1, this path is defaulted to the path in which the program is located.  If you leave this blank, the program you have entered will be run from the current (Vantaskel) folder (directory).)"},
    {ScriptAction::kCloseProgram, "Close Program",
     R"(Specify an executable file ("EXE") by name* (including the full path) or leave the "executable" field blank to close whichever window or application that has "focus" when this script item is executed.  Use with caution.  Usually sending [AltF4] let's you shut down an application in a safe way.  (* - Requires KILLPROC.EXE.))"},
    {ScriptAction::kExitScript, "Exit Script",
     R"(Exit Script:  This will exit the script at this point. Usually this script action is used in conjunction with an "If..." script action.)"},
    {ScriptAction::kDde, "DDE (Dynamic Data Exchange)",
     "This executes a DDE command of your choice with the application you specify.  Note that the application must already be running.  Consult the documentation of the application you are communicating for specify topics and commands to use."},
    {ScriptAction::kWaitForProgramEnd, "Wait for Program End", ""},
    {ScriptAction::kEnd, "**End**", ""},
    {ScriptAction::kOther, "Other", ""},
}};

// The declared order is the order ScriptActions' sibling PriorityChoices hands to the
// "Advanced..." window.
constexpr std::array<PriorityChoice, 3> kPriorities = {{
    {"Low", ProcessPriority::kLow},
    {"Normal", ProcessPriority::kNormal},
    {"High", ProcessPriority::kHigh},
}};

// ShowMode::kShow has no entry here, which is why EncodeOptionCode has to map it to the default.
constexpr std::array<WindowModeChoice, 5> kWindowModes = {{
    {"Start and give focus", ShowMode::kNormal},
    {"Start minimized with focus", ShowMode::kMinimised},
    {"Start maximized with focus", ShowMode::kMaximised},
    {"Start minimized without focus", ShowMode::kMinimisedNoActivate},
    {"Start without focus", ShowMode::kNoActivate},
}};

}  // namespace

// A span over the static table, so it stays valid for the whole run.
std::span<const ActionInfo> ScriptActions() { return kActions; }

// Only trailing blanks are removed before the exact comparison: "Wait   " gives kWait, but "wait"
// and " Wait" give kUnknown.
ScriptAction ActionFromName(std::string_view stored) {
  const std::string_view name = TrimRight(stored);
  for (const ActionInfo& info : kActions)
    if (info.name == name) return info.action;
  return ScriptAction::kUnknown;
}

// Every action except kUnknown is in the table; kUnknown gives an empty view.
std::string_view ActionName(ScriptAction action) {
  for (const ActionInfo& info : kActions)
    if (info.action == action) return info.name;
  return {};
}

// Like ActionName, kUnknown gives an empty view.
std::string_view HelpText(ScriptAction action) {
  for (const ActionInfo& info : kActions)
    if (info.action == action) return info.help;
  return {};
}

// A plain substring test on the stored text. It matches "If Window...", "If Time Elapsed..." and
// "...End If", and also any other text that contains three dots.
bool ActionCostsNoTime(std::string_view stored) {
  return stored.find("...") != std::string_view::npos;
}

// Only trailing blanks are trimmed, so " Or" with a leading blank counts as "And".
bool WaitIsOr(const Scripting& item) { return TrimRight(item.DDEApplicationName) == "Or"; }

// The search starts at the second character. "Window Exists" gives true; the bare word "Exists"
// leaves "xists" and gives false; empty or one-character text gives false.
bool WindowConditionIsExists(std::string_view window_existance) {
  return window_existance.size() > 1 &&
         window_existance.substr(1).find("Exists") != std::string_view::npos;
}

// A substring test: "Less Than" gives true, "Greater Than" and blank give false.
bool TimeConditionIsLessThan(std::string_view if_time_elapsed) {
  return if_time_elapsed.find("Less") != std::string_view::npos;
}

StartOptions DecodeOptionCode(std::string_view code) {
  StartOptions options;
  // Positions past the end read as a blank and so take the default. An empty code gives no wait,
  // Normal and kNormal. "137" gives wait, High and kMinimisedNoActivate.
  const auto at = [&](size_t i) { return i < code.size() ? code[i] : ' '; };
  options.wait = at(0) == '1';
  switch (at(1)) {
    case '1': options.priority = ProcessPriority::kLow; break;
    case '3': options.priority = ProcessPriority::kHigh; break;
    default: options.priority = ProcessPriority::kNormal; break;
  }
  switch (at(2)) {
    case '2': options.show = ShowMode::kMinimised; break;
    case '3': options.show = ShowMode::kMaximised; break;
    case '7': options.show = ShowMode::kMinimisedNoActivate; break;
    case '8': options.show = ShowMode::kNoActivate; break;
    default: options.show = ShowMode::kNormal; break;
  }
  return options;
}

std::string EncodeOptionCode(const StartOptions& options) {
  // kShow is not one of the offered window modes; it is stored as the default.
  const int show = options.show == ShowMode::kShow ? 1 : static_cast<int>(options.show);
  // Three characters in the positions DecodeOptionCode reads: the wait flag, then '0' plus the
  // priority's integer value, then '0' plus the window mode's integer value.
  std::string code;
  code.push_back(options.wait ? '1' : '0');
  code.push_back(static_cast<char>('0' + static_cast<int>(options.priority)));
  code.push_back(static_cast<char>('0' + show));
  return code;
}

std::span<const PriorityChoice> PriorityChoices() { return kPriorities; }
std::span<const WindowModeChoice> WindowModeChoices() { return kWindowModes; }

StartOptions OptionsFromNames(bool wait, std::string_view priority_name,
                              std::string_view window_mode_name) {
  StartOptions options;
  options.wait = wait;
  // Each loop keeps its last match. An unmatched name leaves the StartOptions default. Only the
  // passed names are trimmed; the table names are compared as written.
  for (const PriorityChoice& p : kPriorities)
    if (p.name == TrimRight(priority_name)) options.priority = p.priority;
  for (const WindowModeChoice& m : kWindowModes)
    if (m.name == TrimRight(window_mode_name)) options.show = m.show;
  return options;
}

void SetOptionCode(Scripting& item, const StartOptions& options) {
  // The whole field is replaced, so any text it held before is lost.
  item.DDEApplicationName = EncodeOptionCode(options);
}

// Fields not assigned here keep the values Scripting's default construction gives them.
Scripting NewScriptItem(std::int32_t task_id, std::int32_t sequence) {
  Scripting item;
  item.ID = task_id;
  item.Sequence = sequence;
  item.Action = std::string(ActionName(ScriptAction::kSendKeystrokes));
  item.WindowExistance = "Window Exists";
  item.IfTimeElapsed = "Greater Than";
  item.TimeElapsed = kDefaultTimeElapsed;
  return item;
}

}  // namespace vtsk
