#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/file_dialogs.h"
#include "script/script_model.h"
#include "store/scripting.h"

namespace vtsk {

// The fixed choices of the script item editor and the rules that turn a
// choice into stored text and back. The editor window only shows them.

// The "&Action" choices in the editor's order, with the column (0 to 2) of
// the three-column option group each stands in.
struct ActionChoice {
  ScriptAction action;
  int column;
};
std::span<const ActionChoice> ActionChoices();

// The editor's pages, one per kind of action, in tab order.
std::span<const std::string_view> EditorPages();  // "Keys", "Wait", ... "Other"
// The page brought to the front for a stored action name: "Exit Script",
// "Other" and any unknown name give "Other".
std::string_view PageForAction(std::string_view action_name);

// "If Window..." conditions, stored as the text chosen.
std::span<const std::string_view> WindowConditionChoices();  // "Window Exists", "Window Doesn't Exist"
// The index of the choice a stored WindowExistance shows.
int WindowConditionIndex(std::string_view window_existance);

// "If Time Elapsed..." conditions. The stored text is the choice cut to the
// field's 20 characters ("Time Elapsed is Grea"), which still reads back as
// the same condition.
std::span<const std::string_view> TimeConditionChoices();  // "Time Elapsed is Greater Than", "... Less Than"
int TimeConditionIndex(std::string_view if_time_elapsed);
std::string StoredTimeCondition(int index);

// "Wait": how the seconds and the window combine ("And", "Or"), stored in
// DDEApplicationName.
std::span<const std::string_view> WaitJoinChoices();
int WaitJoinIndex(const Scripting& item);

// The "&Browse" dialog of "Start" and "Close": titled "Select a Program",
// listing all files, executables, scripts and desktop entries, starting in
// the item's folder (Path) when it has one, else in the folder of its
// command when that names one.
FileDialogRequest ProgramDialogRequest(const Scripting& item);
// A program chosen with "&Browse" becomes the command; a blank Path becomes
// the chosen file's folder (a filled one is kept).
void ApplyChosenProgram(Scripting& item, const std::string& path);

}  // namespace vtsk
