/*
 * Builds the Details text: Summary picks the fields each action shows, and ScriptItemDetails cuts
 * the result to kScriptDetailsWidth characters and trims trailing spaces.
 */
#include "script/script_details.h"

#include "script/script_model.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

// Both parts are trimmed but the space between is kept, so a blank b leaves a trailing space; for
// Start Program that space sits at the end and is trimmed later.
std::string Joined(std::string_view a, std::string_view b) {
  std::string text(TrimRight(a));
  text += ' ';
  text += TrimRight(b);
  return text;
}

std::string Summary(const Scripting& item) {
  switch (ActionFromName(item.Action)) {
    case ScriptAction::kCloseProgram:
      // A blank executable means "the window with the focus" when the item runs.
      if (TrimRight(item.Command).empty()) return "Window with focus";
      return item.Command;
    case ScriptAction::kStartProgram:
      return Joined(item.Command, item.Path);
    case ScriptAction::kSendKeystrokes:
      return item.Keystrokes;
    case ScriptAction::kDde:
      return Joined(item.DDEType, item.DDEApplicationName) + ' ' + item.DDEApplicationTopic;
    case ScriptAction::kSetFocus:
      return item.FocusOnWindow;
    case ScriptAction::kWait:
      // With 0 seconds only the window shows; 5 seconds and window "Editor" give "5 seconds
      // Editor".
      if (item.SecondsToWait == 0) return item.WaitForWindow;
      return std::to_string(item.SecondsToWait) + " seconds " + item.WaitForWindow;
    case ScriptAction::kIfWindow:
      return item.WindowTitleToCheckFor;
    case ScriptAction::kIfTimeElapsed:
      return std::to_string(item.TimeElapsed) + " seconds";
    default:
      return {};
  }
}

}  // namespace

std::string ScriptItemDetails(const Scripting& item) {
  // Cutting comes before trimming, so spaces exposed by the cut are removed too.
  return std::string(TrimRight(CutToWidth(Summary(item), kScriptDetailsWidth)));
}

}  // namespace vtsk
