/*
 * Builds the status-line text for a queued script entry: the trimmed action name, a colon, then
 * the item fields that action uses. Actions with no detail show the trimmed name alone.
 */
#include "script/status_text.h"

#include "script/script_model.h"
#include "script/text_fields.h"

namespace vtsk {

std::string StatusText(const ScriptEntry& entry) {
  const Scripting& s = entry.item;
  const std::string action(TrimRight(s.Action));
  const auto with = [&](std::string_view detail) { return action + ":" + std::string(detail); };
  // The action is matched on the untrimmed Action field; only the text shown uses the trimmed
  // copy.
  switch (ActionFromName(s.Action)) {
    case ScriptAction::kStartProgram:
    case ScriptAction::kWaitForProgramEnd:
      return with(s.Command);
    case ScriptAction::kSendKeystrokes:
      return with(s.Keystrokes);
    case ScriptAction::kDde:
      return with(std::string(TrimRight(s.DDEType)) + " " +
                  std::string(TrimRight(s.DDEApplicationName)) + " " + s.DDEApplicationTopic);
    case ScriptAction::kSetFocus:
      return with(s.FocusOnWindow);
    case ScriptAction::kWait:
      // With no seconds set only the window title follows, as in "Wait:Connect To"; with 5 seconds
      // it reads "Wait:5 seconds Connect To".
      if (s.SecondsToWait == 0) return with(s.WaitForWindow);
      return with(std::to_string(s.SecondsToWait) + " seconds " + s.WaitForWindow);
    case ScriptAction::kIfWindow:
      return with(s.WindowTitleToCheckFor);
    case ScriptAction::kIfTimeElapsed:
      return with(std::to_string(s.TimeElapsed) + " seconds");
    default:
      return action;
  }
}

}  // namespace vtsk
