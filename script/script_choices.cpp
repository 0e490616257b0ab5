/*
 * Holds the editor's fixed choice tables as constexpr arrays, hands them out as spans, and maps
 * stored text to a choice index and back. Stored conditions are read through the text_fields
 * helpers (WindowConditionIsExists, TimeConditionIsLessThan, WaitIsOr), so any stored text,
 * recognised or not, maps to one of two indexes. The Browse helpers take a start folder from Path
 * or from the command's first word, and fill a blank Path from the chosen file.
 */
#include "script/script_choices.h"

#include <array>

#include "script/text_fields.h"

namespace vtsk {
namespace {

// Order here is the order of the Action choices; the second value is the option-group column.
// kExitScript is offered here but has no entry in kActionPages below.
constexpr std::array kActionChoices = {
    ActionChoice{ScriptAction::kSendKeystrokes, 0}, ActionChoice{ScriptAction::kWait, 0},
    ActionChoice{ScriptAction::kSetFocus, 0},       ActionChoice{ScriptAction::kIfWindow, 1},
    ActionChoice{ScriptAction::kIfTimeElapsed, 1},  ActionChoice{ScriptAction::kEndIf, 1},
    ActionChoice{ScriptAction::kDisplayMessage, 1}, ActionChoice{ScriptAction::kStartProgram, 2},
    ActionChoice{ScriptAction::kCloseProgram, 2},   ActionChoice{ScriptAction::kExitScript, 2},
    ActionChoice{ScriptAction::kDde, 2},
};

constexpr std::array<std::string_view, 11> kPages = {
    "Keys",   "Wait",  "Focus",           "DDE",   "If Window", "If Time",
    "End If", "Start", "Display Message", "Close", "Other"};

struct ActionPage {
  ScriptAction action;
  std::string_view page;
};
// Any action missing from this table, kExitScript among them, gets "Other" from PageForAction.
constexpr std::array kActionPages = {
    ActionPage{ScriptAction::kSendKeystrokes, "Keys"},
    ActionPage{ScriptAction::kWait, "Wait"},
    ActionPage{ScriptAction::kSetFocus, "Focus"},
    ActionPage{ScriptAction::kDde, "DDE"},
    ActionPage{ScriptAction::kIfWindow, "If Window"},
    ActionPage{ScriptAction::kIfTimeElapsed, "If Time"},
    ActionPage{ScriptAction::kEndIf, "End If"},
    ActionPage{ScriptAction::kStartProgram, "Start"},
    ActionPage{ScriptAction::kDisplayMessage, "Display Message"},
    ActionPage{ScriptAction::kCloseProgram, "Close"},
};

constexpr std::array<std::string_view, 2> kWindowConditions = {"Window Exists",
                                                                "Window Doesn't Exist"};
constexpr std::array<std::string_view, 2> kTimeConditions = {"Time Elapsed is Greater Than",
                                                              "Time Elapsed is Less Than"};
constexpr std::array<std::string_view, 2> kWaitJoins = {"And", "Or"};

// Folder part of a slash-separated path: "/usr/bin/x" gives "/usr/bin", "/x" gives "/", and a bare
// name "x" gives "" (no folder).
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

}  // namespace

std::span<const ActionChoice> ActionChoices() { return kActionChoices; }
std::span<const std::string_view> EditorPages() { return kPages; }

// A linear scan; the first matching entry wins.
std::string_view PageForAction(std::string_view action_name) {
  const ScriptAction action = ActionFromName(action_name);
  for (const ActionPage& entry : kActionPages)
    if (entry.action == action) return entry.page;
  return "Other";
}

std::span<const std::string_view> WindowConditionChoices() { return kWindowConditions; }
// Any text that WindowConditionIsExists does not accept shows as "Window Doesn't Exist".
int WindowConditionIndex(std::string_view window_existance) {
  return WindowConditionIsExists(window_existance) ? 0 : 1;
}

std::span<const std::string_view> TimeConditionChoices() { return kTimeConditions; }
// Only text read as "less than" gives 1; anything else, unrecognised text included, shows as
// "Greater Than".
int TimeConditionIndex(std::string_view if_time_elapsed) {
  return TimeConditionIsLessThan(if_time_elapsed) ? 1 : 0;
}
// Any index other than 1 stores the "Greater Than" text, so an out-of-range index never reads past
// the array.
std::string StoredTimeCondition(int index) {
  return CutToWidth(kTimeConditions[index == 1 ? 1 : 0], Scripting::kIfTimeElapsedWidth);
}

std::span<const std::string_view> WaitJoinChoices() { return kWaitJoins; }
// Only an item WaitIsOr accepts shows "Or"; every other item shows "And".
int WaitJoinIndex(const Scripting& item) { return WaitIsOr(item) ? 1 : 0; }

FileDialogRequest ProgramDialogRequest(const Scripting& item) {
  FileDialogRequest request;
  request.title = "Select a Program";
  request.filters = {
      {"All Files", {"*"}, false},
      {"Executables", {"*"}, true},
      {"Scripts", {"*.sh", "*.py"}, false},
      {"Desktop Entries", {"*.desktop"}, false},
  };
  const std::string_view path = TrimRight(item.Path);
  if (!path.empty())
    request.start_folder = std::string(path);
  else {
    // The command may carry arguments: only its first word names the program.
    const std::string_view command = TrimRight(item.Command);
    // For "/opt/app/run --fast" the first word is "/opt/app/run" and the folder "/opt/app"; a
    // command whose first word has no slash leaves start_folder empty.
    request.start_folder = FolderOf(command.substr(0, command.find(' ')));
  }
  return request;
}

void ApplyChosenProgram(Scripting& item, const std::string& path) {
  item.Command = path;
  // Path is checked after trimming, so one holding only spaces counts as blank and is replaced.
  if (TrimRight(item.Path).empty()) item.Path = FolderOf(path);
}

}  // namespace vtsk
