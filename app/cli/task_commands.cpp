// vtsk add, list, show, next, remove, enable, disable.
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/command_handlers.h"
#include "app/cli/data_store.h"
#include "app/cli/command_table.h"
#include "app/cli/read_store.h"
#include "app/cli/task_change.h"
#include "app/cli/task_input.h"
#include "app/cli/task_lookup.h"
#include "app/cli/task_moments.h"
#include "app/cli/task_notes.h"
#include "app/cli/task_output.h"
#include "app/cli/task_save.h"
#include "app/cli/terminal_dialogs.h"
#include "app/cli/text_values.h"
#include "engine/calendar.h"
#include "engine/exceptions.h"
#include "engine/next_occurrence.h"
#include "engine/task_changes.h"
#include "store/categories.h"
#include "store/relations.h"
#include "store/task_numbers.h"

namespace vtsk::cli {
namespace {

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Store messages and questions of a command: asked on the terminal when
// there is one, answered with the default button otherwise.
TerminalDialogs CommandDialogs() { return TerminalDialogs(isatty(STDIN_FILENO) != 0); }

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
  if (CliResult r = OpenStoreForReading(context.paths.data_folder, tables, dialogs, &task->store);
      !r.ok()) {
    return r;
  }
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
  if (context.args.Has("dry-run")) {
    long long count = 10;
    if (auto v = context.args.Value("count")) {
      const auto n = ParseCount(*v, 1, 100000000);
      if (!n) return CliResult::BadInput("bad value for -n: '" + *v + "' (expected 1 to 100000000)");
      count = *n;
    }
    return PreviewTask(context, count);
  }
  if (context.args.Has("count")) return CliResult::BadInput("-n belongs to vtsk add --dry-run");
  return AddTask(context);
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
  if (CliResult r = OpenStoreForReading(context.paths.data_folder, {TableId::kSchedule}, dialogs,
                                        &store);
      !r.ok()) {
    return r;
  }
  const Moment now = CurrentMoment(context.clock);
  std::string out = json ? "[" : TaskListHeader() + "\n";
  long long shown = 0;
  {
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
        out += TaskListLine(schedule.rec, now.date, now.time);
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
  bool task_options = false;
  for (const OptionSpec& o : AddOptions()) task_options = task_options || context.args.Has(o.name);
  if (context.args.positionals().empty()) {
    if (!task_options) {
      return CliResult::BadInput("vtsk next needs a task ID, or the options of a task to preview");
    }
    return PreviewTask(context, count);
  }
  if (task_options) {
    return CliResult::BadInput("vtsk next ID takes no task options (leave out the ID for a preview)");
  }
  OpenedTask opened;
  if (CliResult r = OpenTaskOfArgument(context, {TableId::kSchedule, TableId::kHolidays}, dialogs,
                                       &opened);
      !r.ok()) {
    return r;
  }
  const Schedule& task = opened.schedule->rec;
  if (task.Disabled) {
    std::fprintf(stderr, "Note: task %d is %s; these are the moments it would run if enabled.\n",
                 opened.id, task.Completed ? "a history copy" : "disabled");
  }
  return PrintRunMoments(*opened.store, opened.id, count, context.args.Has("json"), context.clock,
                         dialogs);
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

CliResult RunEnable(CommandContext& context) {
  if (CliResult r = RefuseEnablingHistoryCopy(context); !r.ok()) return r;
  return SetDisabled(context, false);
}
CliResult RunDisable(CommandContext& context) { return SetDisabled(context, true); }

}  // namespace vtsk::cli
