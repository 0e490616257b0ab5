#pragma once

#include "engine/reminders.h"
#include "platform/dialogs.h"
#include "platform/status.h"
#include "store/database.h"
#include "store/todo.h"

namespace vtsk {

// The to-do item a reminder becomes: category "General", the title as the
// item, the text as its notes, priority 5, not done, no completion date.
Todo TodoFromReminder(const Reminder& reminder);

// Adds TodoFromReminder(reminder) in one transaction (or inside the
// caller's). Adding the same reminder twice gives two identical items.
Status AddReminderToDo(Database& db, const Reminder& reminder);

// The box shown after a successful add ("Saved"); show it only when
// AddReminderToDo succeeded, after its transaction ended.
MessageBoxRequest ToDoSavedMessage(const Reminder& reminder);

}  // namespace vtsk
