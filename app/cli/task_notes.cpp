/*
 * Gives advice or a refusal about task dates and states: DayRollNote warns about dates that roll
 * into the next month, and RefuseEnablingHistoryCopy stops enabling a history copy. The refusal
 * reads the task itself and stays silent on any failure, leaving that to the command.
 */
#include "app/cli/task_notes.h"

#include <unistd.h>

#include <memory>

#include "app/cli/data_store.h"
#include "app/cli/task_lookup.h"
#include "app/cli/terminal_dialogs.h"
#include "engine/calendar.h"
#include "store/table.h"

namespace vtsk::cli {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string DayRollNote(const Schedule& task) {
  if (task.Date == 0) return "";
  // Trailing blanks are trimmed so that a padded stored rule still equals "Monthly" or "Yearly".
  const std::string rule = Trimmed(task.ScheduleType);
  const int day = Day(task.Date);
  // E.g. a Monthly task dated the 31st gets the note; one on the 28th gets "".
  if (rule == "Monthly" && day >= 29) {
    return "note: in months without day " + std::to_string(day) +
           " this task rolls over into the next month and keeps the new day from then on; "
           "for the last day of every month use --rule day-of-month --month-end";
  }
  if (rule == "Yearly" && Month(task.Date) == 2 && day == 29) {
    return "note: in years without 29 February this task rolls over to 1 March and keeps "
           "that day from then on; for the end of February use --rule day-of-month "
           "--month-end (every month) or another day";
  }
  return "";
}

CliResult RefuseEnablingHistoryCopy(CommandContext& context) {
  std::int32_t id = 0;
  // Expects at least one positional word. A bad ID, a store that cannot be opened or a missing
  // task all return ok, so the enable command reports the problem itself.
  if (!ParseTaskId(context.args.positionals()[0], &id).ok()) return CliResult::Ok();
  TerminalDialogs dialogs(isatty(STDIN_FILENO) != 0);
  std::unique_ptr<Store> store;
  if (!OpenDataStore(context.paths.data_folder, StoreAccess::kRead, {TableId::kSchedule}, dialogs,
                     &store)
           .ok() ||
      !store) {
    return CliResult::Ok();
  }
  Table<Schedule> schedule(*store);
  if (!ReadTask(schedule, id).ok()) return CliResult::Ok();
  // Disabled and completed together mark a history copy, the same test that gives the "history"
  // state in task output.
  if (!(schedule.rec.Disabled && schedule.rec.Completed)) return CliResult::Ok();
  return CliResult::BadInput("task " + std::to_string(id) +
                             " is a history copy of a past run; switched on it would fire that "
                             "run again. Make a new task from it with vtsk edit " +
                             std::to_string(id) + " --date DATE --unset disabled, or vtsk add");
}

}  // namespace vtsk::cli
