/*
 * Drives the script item editor's form: OpenScriptItemForm fills a form for an insert, copy or
 * change, ChooseAction sets the action, ShownPage and ShownHelp pick what the window shows, and
 * FinishScriptItemForm writes the extra form fields back into the item. Wait's join and Display
 * Message's text and title are stored in DDEApplicationName and DDEApplicationTopic but edited in
 * their own form fields. Exit Script is edited as "Other", with its name kept in other_action.
 */
#include "script/script_item_form.h"

#include "script/script_choices.h"
#include "script/script_model.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

constexpr int kJoinWidth = 3;
constexpr int kMessageWidth = 80;
constexpr int kOtherActionWidth = 20;

bool Is(std::string_view stored, ScriptAction action) { return ActionFromName(stored) == action; }

}  // namespace

std::string_view ScriptItemFormTitle(ScriptFormRequest request) {
  return request == ScriptFormRequest::kChange ? "Changing Scripting" : "Adding Scripting";
}

ScriptItemForm OpenScriptItemForm(ScriptFormRequest request, const Scripting& source,
                                  std::int32_t task_id, std::int32_t next_sequence) {
  ScriptItemForm form;
  switch (request) {
    case ScriptFormRequest::kInsert:
      form.item = NewScriptItem(task_id, next_sequence);
      break;
    case ScriptFormRequest::kCopy:
      // A copy keeps every field of the source but moves it to task_id at next_sequence.
      form.item = source;
      form.item.ID = task_id;
      form.item.Sequence = next_sequence;
      break;
    case ScriptFormRequest::kChange:
      form.item = source;
      break;
  }
  if (Is(form.item.Action, ScriptAction::kWait))
    form.and_or = std::string(WaitJoinChoices()[WaitJoinIndex(form.item)]);
  if (Is(form.item.Action, ScriptAction::kDisplayMessage)) {
    form.message_text = CutToWidth(TrimRight(form.item.DDEApplicationName), kMessageWidth);
    form.message_title = CutToWidth(TrimRight(form.item.DDEApplicationTopic), kMessageWidth);
  }
  // Done last, so an Exit Script item opens as "Other" with other_action filled.
  ChooseAction(form, form.item.Action);
  return form;
}

std::optional<MessageBoxRequest> UnattachedScriptError(const ScriptItemForm& form) {
  // An item with ID 0 belongs to no task and is refused.
  if (form.item.ID != 0) return std::nullopt;
  return MessageBoxRequest{"Unable to attach script to scheduled item.", "Internal Error",
                           DialogIcon::kHand, kButtonOk, kButtonOk};
}

void ChooseAction(ScriptItemForm& form, std::string_view action_name) {
  // Exit Script is held in other_action while Action reads "Other", which brings up the "Other"
  // page.
  if (Is(action_name, ScriptAction::kExitScript)) {
    form.other_action = CutToWidth(TrimRight(action_name), kOtherActionWidth);
    form.item.Action = std::string(ActionName(ScriptAction::kOther));
    return;
  }
  form.item.Action = std::string(TrimRight(action_name));
}

std::string_view ShownPage(const ScriptItemForm& form) { return PageForAction(form.item.Action); }

std::string_view ShownHelp(const ScriptItemForm& form) {
  // An "Other" item whose other_action names Exit Script shows Exit Script's help instead of the
  // generic one.
  if (Is(form.item.Action, ScriptAction::kOther) && Is(form.other_action, ScriptAction::kExitScript))
    return HelpText(ScriptAction::kExitScript);
  return HelpText(ActionFromName(form.item.Action));
}

std::optional<MessageBoxRequest> FinishScriptItemForm(ScriptItemForm& form) {
  // Checked first, so an unattached item is left unchanged.
  if (auto error = UnattachedScriptError(form)) return error;
  Scripting& item = form.item;
  if (Is(item.Action, ScriptAction::kWait)) {
    item.DDEApplicationName = CutToWidth(TrimRight(form.and_or), kJoinWidth);
  } else if (Is(item.Action, ScriptAction::kDisplayMessage)) {
    item.DDEApplicationName = CutToWidth(form.message_text, kMessageWidth);
    item.DDEApplicationTopic = CutToWidth(form.message_title, kMessageWidth);
  } else if (Is(item.Action, ScriptAction::kOther)) {
    // other_action becomes the stored action; a blank one or "Other" itself is refused, and Action
    // is set back to "Other" so the form stays on that page for re-entry.
    item.Action = std::string(TrimRight(form.other_action));
    if (item.Action.empty() || Is(item.Action, ScriptAction::kOther)) {
      item.Action = std::string(ActionName(ScriptAction::kOther));
      return MessageBoxRequest{"\"Other\" script item not recorded correctly.  Re-enter.", "Error",
                               DialogIcon::kExclamation, kButtonOk, kButtonOk};
    }
  }
  return std::nullopt;
}

}  // namespace vtsk
