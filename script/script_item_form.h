#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "store/scripting.h"

namespace vtsk {

// The rules of the script item form (UpdateScripting), without its window:
// what the form shows on opening, what choosing an action does, and what
// "&OK" writes into the row. The window binds its controls to the values
// here and writes the row itself.

enum class ScriptFormRequest {
  kInsert,  // a new item with the defaults
  kCopy,    // a new item starting from the highlighted item's values
  kChange,
};

// "Adding Scripting" (insert, copy) or "Changing Scripting".
std::string_view ScriptItemFormTitle(ScriptFormRequest request);

// The row plus the values the form keeps of its own: the "Wait" join, the
// "Display Message" title and text, and the real name of an action shown
// as "Other" while it is edited ("Exit Script").
struct ScriptItemForm {
  Scripting item;
  std::string and_or = "And";
  std::string message_title;
  std::string message_text;
  std::string other_action;
};

// The form as it opens. Insert: the defaults of a new item of `task_id` at
// `next_sequence`. Copy: `source`'s values under `task_id` at
// `next_sequence`. Change: `source` as it is. The join, the message title
// and text are taken from the fields that keep them, and the action choice
// is applied (ChooseAction).
ScriptItemForm OpenScriptItemForm(ScriptFormRequest request, const Scripting& source,
                                  std::int32_t task_id, std::int32_t next_sequence);

// A form whose item belongs to task number 0 would write items no task owns:
// the "Internal Error" box to show on opening, refused again on "&OK".
std::optional<MessageBoxRequest> UnattachedScriptError(const ScriptItemForm& form);

// The user chose `action_name` in "&Action". "Exit Script" is held in the
// form's own value while the row says "Other" (its page); every other
// choice is the row's action.
void ChooseAction(ScriptItemForm& form, std::string_view action_name);

// The page in front and the help text shown for the form's current choice.
std::string_view ShownPage(const ScriptItemForm& form);
std::string_view ShownHelp(const ScriptItemForm& form);

// "&OK", before the row is written: puts the form's own values into the
// row's fields ("Wait" join, "Display Message" title and text, the real
// name of an "Other" action). Returns the box to show, with the form kept
// open, when the row must not be written: task number 0, or an "Other"
// whose real action was lost.
std::optional<MessageBoxRequest> FinishScriptItemForm(ScriptItemForm& form);

// The standard duplicate-key message of the forms names this key.
inline constexpr const char* kScriptDuplicateKeyName = "Sequence";

}  // namespace vtsk
