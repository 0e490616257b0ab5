#include "engine/todo_from_reminder.h"

#include "engine/engine_text.h"
#include "engine/one_transaction.h"
#include "store/table.h"

namespace vtsk {

Todo TodoFromReminder(const Reminder& reminder) {
  Todo todo;
  todo.Category = "General";
  todo.ToDo = reminder.title;
  todo.Notes = reminder.text;
  todo.Priority = 5;
  todo.Done = false;
  return todo;
}

Status AddReminderToDo(Database& db, const Reminder& reminder) {
  Table<Todo> todos(db);
  todos.rec = TodoFromReminder(reminder);
  return InOneTransaction(db, [&] { return todos.Add(); });
}

MessageBoxRequest ToDoSavedMessage(const Reminder& reminder) {
  // The fixed line and the title are joined by "\r", and the title's trailing blanks are cut.
  return {"Added to To Do List:\r" + std::string(engine_text::TrimRight(reminder.title)),
          "Saved", DialogIcon::kNone, kButtonOk, kButtonOk};
}

}  // namespace vtsk
