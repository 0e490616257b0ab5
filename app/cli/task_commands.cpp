// vtsk add, list, show, next, remove, enable, disable.
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command_handlers.h"
#include "app/cli/data_store.h"
#include "engine/run_preview.h"
#include "app/cli/task_input.h"
#include "app/cli/task_lookup.h"
#include "app/cli/task_output.h"
#include "app/cli/terminal_dialogs.h"
#include "app/cli/text_values.h"
#include "engine/calendar.h"
#include "engine/exceptions.h"
#include "engine/next_occurrence.h"
#include "engine/task_changes.h"
#include "store/categories.h"
#include "store/task_numbers.h"

namespace vtsk::cli {
namespace {

constexpr int kLockWaitSeconds = 2;

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Store messages and questions of a command: asked on the terminal when
// there is one, answered with the default button otherwise.
TerminalDialogs CommandDialogs() { return TerminalDialogs(isatty(STDIN_FILENO) != 0); }

// Runs `work` in one transaction of the main file: all of it is stored or
// none of it.
template <typename Work>
CliResult InTransaction(Database& db, Work&& work) {
  if (Status s = db.Begin(kLockWaitSeconds); !s.ok()) {
    return CliResult::Failure("the data store is busy: " + s.text());
  }
  CliResult result = work();
  if (!result.ok()) {
    db.Rollback();
    return result;
  }
  if (Status s = db.Commit(); !s.ok()) {
    db.Rollback();
    return CliResult::Failure("cannot save: " + s.text());
  }
  return result;
}

CliResult AddCategoryIfMissing(Store& store, const std::string& name) {
  if (name.empty()) return CliResult::Ok();
  Table<Categories> categories(store);
  categories.Clear();
  categories.rec.Category = name;
  if (categories.Get(Categories::KeyCategory).ok()) return CliResult::Ok();
  categories.Clear();
  categories.rec.Category = name;
  if (Status s = categories.Add(); !s.ok()) {
    return CliResult::Failure("cannot add category '" + name + "': " + s.text());
  }
  return CliResult::Ok();
}

// What every command on one existing task starts with: the ID argument
// parsed, the store opened with `tables` (Schedule among them) and the task
// read into `schedule`. The table is destroyed before the store it reads.
struct OpenedTask {
  std::int32_t id = 0;
  std::unique_ptr<Store> store;
  std::optional<Table<Schedule>> schedule;
};

CliResult OpenTaskOfArgument(CommandContext& context, std::initializer_list<TableId> tables,
                             Dialogs& dialogs, OpenedTask* task) {
  if (CliResult r = ParseTaskId(context.args.positionals()[0], &task->id); !r.ok()) return r;
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kRead, tables, dialogs,
                                  &task->store);
      !r.ok()) {
    return r;
  }
  if (!task->store) return CliResult::BadInput("no task with ID " + std::to_string(task->id));
  task->schedule.emplace(*task->store);
  return ReadTask(*task->schedule, task->id);
}

// The result of an engine change to task `id`, as the commands report it.
CliResult ChangeResult(const Status& s, std::int32_t id, const char* what) {
  if (s.ok()) return CliResult::Ok();
  if (s.code() == ErrorCode::kNotFound) {
    return CliResult::BadInput("no task with ID " + std::to_string(id));
  }
  return CliResult::Failure(std::string("cannot ") + what + " task " + std::to_string(id) + ": " +
                            s.text());
}

// vtsk enable/disable: reads, decides and writes in one transaction, so two
// identical commands at once both succeed; the task's shifted copy follows.
CliResult SetDisabled(CommandContext& context, bool disabled) {
  TerminalDialogs dialogs = CommandDialogs();
  OpenedTask task;
  if (CliResult r = OpenTaskOfArgument(
          context, {TableId::kSchedule, TableId::kHolidays, TableId::kScripting, TableId::kLink},
          dialogs, &task);
      !r.ok()) {
    return r;
  }
  Database& db = task.store->Main();
  Table<Holidays> holidays(db);
  const ExceptionContext exceptions{holidays, db, context.clock, dialogs};
  return ChangeResult(
      SetTaskDisabled(*task.schedule, exceptions, task.id, disabled, kLockWaitSeconds), task.id,
      "change");
}

}  // namespace

CliResult RunAdd(CommandContext& context) {
  const Moment now = CurrentMoment(context.clock);
  Schedule task;
  if (CliResult r = BuildNewTask(context.args, now.date, now.time, &task); !r.ok()) return r;

  TerminalDialogs dialogs = CommandDialogs();
  std::unique_ptr<Store> store;
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kWrite,
                                  {TableId::kSchedule, TableId::kHolidays, TableId::kCategories,
                                   TableId::kScripting, TableId::kLink},
                                  dialogs, &store);
      !r.ok()) {
    return r;
  }
  if (!DateMatchesScheduleType(task, task.Date)) {
    std::fputs("Warning: Date given does not match schedule type.\n", stderr);
  }
  Database& db = store->Main();
  Table<Schedule> schedule(db);
  Table<Holidays> holidays(db);
  std::int32_t id = 0;
  CliResult result = InTransaction(db, [&]() -> CliResult {
    if (CliResult r = AddCategoryIfMissing(*store, task.Category); !r.ok()) return r;
    // The number is reserved as the task editor reserves it: the highest ID + 1.
    if (Status s = NextScheduleId(db, &id); !s.ok()) {
      return CliResult::Failure("cannot number the new task: " + s.text());
    }
    schedule.Clear();
    schedule.rec = task;
    schedule.rec.ID = id;
    if (Status s = schedule.Add(); !s.ok()) {
      return CliResult::Failure("cannot add the task: " + s.text());
    }
    const ExceptionContext exceptions{holidays, db, context.clock, dialogs};
    if (!ApplyExceptions(schedule, exceptions, /*keep_previous_copy=*/false)) {
      if (Status s = schedule.Put(); !s.ok()) {
        return CliResult::Failure("cannot add the task: " + s.text());
      }
    }
    return CliResult::Ok();
  });
  if (!result.ok()) return result;
  Print(std::to_string(id) + "\n");
  return result;
}

CliResult RunList(CommandContext& context) {
  TerminalDialogs dialogs = CommandDialogs();
  long long limit = -1;
  if (auto v = context.args.Value("count")) {
    const auto n = ParseCount(*v, 0, 1LL << 40);
    if (!n) return CliResult::BadInput("bad value for -n: '" + *v + "' (expected a number)");
    limit = *n;
  }
  const bool all = context.args.Has("all");
  const bool json = context.args.Has("json");
  std::unique_ptr<Store> store;
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kRead,
                                  {TableId::kSchedule}, dialogs, &store);
      !r.ok()) {
    return r;
  }
  std::string out = json ? "[" : TaskListHeader() + "\n";
  long long shown = 0;
  if (store) {
    Table<Schedule> schedule(*store);
    // Enabled tasks come first in this key, in due order; disabled rows
    // (history copies and switched-off tasks) follow.
    schedule.SetFirst(Schedule::KeyDateEnabled);
    while (limit < 0 || shown < limit) {
      const Status s = schedule.Next();
      if (s.code() == ErrorCode::kNoMoreRows) break;
      if (!s.ok()) return CliResult::Failure("cannot read the tasks: " + s.text());
      if (schedule.rec.Disabled && !all) break;
      if (json) {
        out += shown == 0 ? "\n" : ",\n";
        out += TaskJson(schedule.rec);
      } else {
        out += TaskListLine(schedule.rec);
        out += '\n';
      }
      ++shown;
      if (out.size() > (1 << 16)) {
        Print(out);
        out.clear();
      }
    }
  }
  if (json) out += shown == 0 ? "]\n" : "\n]\n";
  Print(out);
  return CliResult::Ok();
}

CliResult RunShow(CommandContext& context) {
  TerminalDialogs dialogs = CommandDialogs();
  OpenedTask task;
  if (CliResult r = OpenTaskOfArgument(context, {TableId::kSchedule}, dialogs, &task); !r.ok()) {
    return r;
  }
  const Schedule& row = task.schedule->rec;
  Print(context.args.Has("json") ? TaskJson(row) + "\n" : TaskDetails(row));
  return CliResult::Ok();
}

CliResult RunNext(CommandContext& context) {
  TerminalDialogs dialogs = CommandDialogs();
  long long count = 10;
  if (auto v = context.args.Value("count")) {
    const auto n = ParseCount(*v, 1, 100000000);
    if (!n) return CliResult::BadInput("bad value for -n: '" + *v + "' (expected 1 to 100000000)");
    count = *n;
  }
  OpenedTask opened;
  if (CliResult r = OpenTaskOfArgument(context, {TableId::kSchedule, TableId::kHolidays}, dialogs,
                                       &opened);
      !r.ok()) {
    return r;
  }
  const std::int32_t id = opened.id;
  Store* store = opened.store.get();
  Table<Schedule>& schedule = *opened.schedule;
  const Schedule task = schedule.rec;
  std::optional<Schedule> copy;
  if (task.ExceptionLink != 0 && ReadTask(schedule, task.ExceptionLink).ok()) copy = schedule.rec;
  std::vector<Holidays> holidays;
  if (task.ExceptHolidays) {
    Table<Holidays> table(*store);
    table.SetFirst(Holidays::KeyHolidayDate);
    while (table.Next().ok()) holidays.push_back(table.rec);
  }
  if (task.Disabled) {
    std::fprintf(stderr, "Note: task %d is %s; these are the moments it would run if enabled.\n",
                 id, task.Completed ? "a history copy" : "disabled");
  }
  std::string out;
  out.reserve(1 << 17);
  PreviewRuns(task, copy, holidays, context.clock.Today(), count, dialogs,
              [&out](const RunMoment& m) {
                AppendIsoDate(out, m.date);
                out.push_back(' ');
                AppendHourMinute(out, m.time);
                if (m.moved_from != 0) {
                  out.append(" (moved from ");
                  AppendIsoDate(out, m.moved_from);
                  out.push_back(')');
                }
                out.push_back('\n');
                if (out.size() > (1 << 16)) {
                  Print(out);
                  out.clear();
                }
              });
  Print(out);
  return CliResult::Ok();
}

CliResult RunRemove(CommandContext& context) {
  TerminalDialogs dialogs = CommandDialogs();
  OpenedTask task;
  if (CliResult r = OpenTaskOfArgument(
          context, {TableId::kSchedule, TableId::kScripting, TableId::kLink}, dialogs, &task);
      !r.ok()) {
    return r;
  }
  // The task goes with its pending shifted copy and, through the store, the
  // script items and links of both.
  return ChangeResult(RemoveTask(*task.schedule, task.id, kLockWaitSeconds), task.id, "remove");
}

CliResult RunEnable(CommandContext& context) { return SetDisabled(context, false); }
CliResult RunDisable(CommandContext& context) { return SetDisabled(context, true); }

}  // namespace vtsk::cli
