#include "settings/housekeeping.h"

#include <functional>

#include "engine/one_transaction.h"
#include "settings/ini_file.h"
#include "settings/setting_keys.h"
#include "store/schedule.h"
#include "store/table.h"
#include "store/todo.h"

namespace vtsk {
namespace {

constexpr std::string_view kCaption = "Housekeeping";
constexpr std::string_view kPositionIniFile = ".\\POSITION.INI";

// Removes, in one transaction, every row of R that `remove` picks. A read
// or delete failure ends the walk and takes back what was removed.
template <class R>
Status RemoveRows(Database& db, typename R::Key key, const std::function<bool(const R&)>& remove) {
  return InOneTransaction(db, [&]() -> Status {
    Table<R> table(db);
    table.SetFirst(key);
    for (;;) {
      Status s = table.Next();
      if (s.code() == ErrorCode::kNoMoreRows) return {};
      if (!s.ok()) return s;
      if (!remove(table.rec)) continue;
      if (s = table.Delete(); !s.ok()) return s;
    }
  });
}

struct ErrorBox {
  std::string_view suffix;
  std::string_view caption;
};

ErrorBox ErrorBoxOf(HousekeepingCommand command) {
  switch (command) {
    case HousekeepingCommand::kClearDisabledTasks:
    case HousekeepingCommand::kClearCompletedTasks:
      return {" error while removing history", "Cannot Remove History"};
    case HousekeepingCommand::kClearToDoList:
      return {" error while removing To Do entry", "Cannot Remove To Do List"};
    case HousekeepingCommand::kResetWindowSettings:
    case HousekeepingCommand::kClearScriptQueue:
      break;
  }
  return {" error while resetting saved window settings", "Cannot Reset Window Settings"};
}

}  // namespace

const HousekeepingText& TextOf(HousekeepingCommand command) {
  for (const HousekeepingText& text : kHousekeepingCommands) {
    if (text.command == command) return text;
  }
  return kHousekeepingCommands.front();   // unreachable: every command is listed
}

MessageBoxRequest HousekeepingQuestion(HousekeepingCommand command) {
  return {std::string(TextOf(command).question), std::string(kCaption), DialogIcon::kExclamation,
          kButtonYes | kButtonNo, kButtonNo};
}

Status ClearDisabledTasks(Database& db) {
  // By task number rather than by the date key: that key leaves out rows
  // whose flag, date and time are all blank, and the walk must see every row.
  return RemoveRows<Schedule>(db, Schedule::KeyID, [](const Schedule& t) { return t.Disabled; });
}

Status ClearCompletedTasks(Database& db) {
  return RemoveRows<Schedule>(db, Schedule::KeyID, [](const Schedule& t) { return t.Completed; });
}

Status ClearToDoList(Database& db) {
  return RemoveRows<Todo>(db, Todo::KeyDone, [](const Todo&) { return true; });
}

Status ResetWindowSettings(const Paths& paths) {
  const std::string files[] = {IniPath(paths, kProgramIniFile), IniPath(paths, kPositionIniFile)};
  IniFile inis[2];
  // Read both before writing either: a file that cannot be read would
  // otherwise be replaced by the few entries written here.
  for (int i = 0; i < 2; ++i) {
    if (Status s = IniFile::Load(files[i], &inis[i]); !s.ok()) return s;
  }
  for (int i = 0; i < 2; ++i) {
    for (std::string_view window : kResetWindowNames) {
      for (std::string_view key : kResetWindowKeys) {
        if (Status s = inis[i].Set(window, key, ""); !s.ok()) return s;
      }
    }
    if (Status s = inis[i].Save(files[i]); !s.ok()) return s;
  }
  return {};
}

bool RunHousekeeping(HousekeepingCommand command, const HousekeepingTargets& targets,
                     Dialogs& dialogs) {
  if (dialogs.Show(HousekeepingQuestion(command)) != kButtonYes) return false;
  Status s;
  switch (command) {
    case HousekeepingCommand::kClearDisabledTasks:
      s = ClearDisabledTasks(targets.db);
      break;
    case HousekeepingCommand::kClearCompletedTasks:
      s = ClearCompletedTasks(targets.db);
      break;
    case HousekeepingCommand::kClearToDoList:
      s = ClearToDoList(targets.db);
      break;
    case HousekeepingCommand::kResetWindowSettings:
      s = ResetWindowSettings(targets.paths);
      break;
    case HousekeepingCommand::kClearScriptQueue:
      targets.script_queue.Clear();
      break;
  }
  if (!s.ok()) {
    const ErrorBox box = ErrorBoxOf(command);
    dialogs.Show({s.text() + std::string(box.suffix), std::string(box.caption), DialogIcon::kNone,
                  kButtonOk, kButtonOk});
    return false;
  }
  const std::string_view result = TextOf(command).result;
  if (!result.empty()) {
    dialogs.Show({std::string(result), std::string(kCaption), DialogIcon::kNone, kButtonOk,
                  kButtonOk});
  }
  return true;
}

}  // namespace vtsk
