/*
 * Wraps the remove, enable, disable and holiday handlers so that, after a successful run, one
 * confirmation line is printed unless --quiet is given. The task's description is read separately,
 * through a read-only store opened with non-interactive dialogs. For remove it must be read before
 * RunRemove deletes the task; enable and disable read it afterwards. Each helper indexes
 * positionals()[0], relying on the command table requiring at least one positional for these
 * commands.
 */
#include "app/cli/change_lines.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/cli/command_handlers.h"
#include "app/cli/data_store.h"
#include "app/cli/task_lookup.h"
#include "app/cli/task_moments.h"
#include "app/cli/terminal_dialogs.h"
#include "app/cli/text_values.h"
#include "store/holidays.h"
#include "store/table.h"

namespace vtsk::cli {
namespace {

// The description of the task the command names, "" when it cannot be read
// (the command itself then says why).
std::string DescriptionOf(CommandContext& context) {
  std::int32_t id = 0;
  // A bad ID, an unopenable store or a missing record all give an empty description rather than an
  // error, because the wrapped command reports its own failures.
  if (!ParseTaskId(context.args.positionals()[0], &id).ok()) return "";
  TerminalDialogs dialogs(false);
  std::unique_ptr<Store> store;
  if (!OpenDataStore(context.paths.data_folder, StoreAccess::kRead, {TableId::kSchedule}, dialogs,
                     &store)
           .ok() ||
      !store) {
    return "";
  }
  Table<Schedule> schedule(*store);
  return ReadTask(schedule, id).ok() ? schedule.rec.Description : "";
}

void Say(CommandContext& context, const std::string& line) {
  if (!context.args.Has("quiet")) std::printf("%s\n", line.c_str());
}

std::string TaskWords(CommandContext& context, const std::string& description) {
  return "task " + context.args.positionals()[0] + " \"" + description + "\"";
}

}  // namespace

CliResult RunRemoveAndSay(CommandContext& context) {
  // Read before removing: once RunRemove succeeds, the record is gone.
  const std::string description = DescriptionOf(context);
  CliResult r = RunRemove(context);
  if (r.ok()) Say(context, "removed " + TaskWords(context, description));
  return r;
}

CliResult RunEnableAndSay(CommandContext& context) {
  CliResult r = RunEnable(context);
  // With --quiet it returns here, so neither the store nor the next run is looked up.
  if (!r.ok() || context.args.Has("quiet")) return r;
  std::int32_t id = 0;
  (void)ParseTaskId(context.args.positionals()[0], &id);
  TerminalDialogs dialogs(isatty(STDIN_FILENO) != 0);
  std::unique_ptr<Store> store;
  // The next run stays "no further run" when the store cannot be opened.
  std::string next = "no further run";
  if (OpenDataStore(context.paths.data_folder, StoreAccess::kRead,
                    {TableId::kSchedule, TableId::kHolidays}, dialogs, &store)
          .ok() &&
      store) {
    next = NextRunText(*store, id, context.clock.Today(), dialogs);
  }
  Say(context, "enabled " + TaskWords(context, DescriptionOf(context)) + ", next run " + next);
  return r;
}

CliResult RunDisableAndSay(CommandContext& context) {
  CliResult r = RunDisable(context);
  if (r.ok()) Say(context, "disabled " + TaskWords(context, DescriptionOf(context)));
  return r;
}

CliResult RunHolidayAndSay(CommandContext& context) {
  const auto& words = context.args.positionals();
  if (words[0] == "add" && words.size() == 3) {
    std::size_t chars = 0;
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "café" is 5 bytes but 4
    // characters.
    for (unsigned char c : words[2]) chars += (c & 0xC0) != 0x80;
    if (chars > static_cast<std::size_t>(Holidays::kHolidayWidth)) {
      return CliResult::BadInput("the holiday name is " + std::to_string(chars) +
                                 " characters long; at most " +
                                 std::to_string(Holidays::kHolidayWidth) + " fit");
    }
  }
  CliResult r = RunHoliday(context);
  if (!r.ok()) return r;
  // The date word is parsed again so the line shows it as FormatIsoDate writes it; a word that
  // does not parse is shown as typed.
  const auto date = words.size() > 1 ? ParseIsoDate(words[1], context.clock.Today()) : std::nullopt;
  const std::string day = date ? FormatIsoDate(*date) : (words.size() > 1 ? words[1] : "");
  // Any other subcommand, such as list, prints nothing here.
  if (words[0] == "add") {
    Say(context, "added holiday " + day + " \"" + words[2] + "\"" +
                     (context.args.Has("annual") ? ", every year" : ""));
  } else if (words[0] == "remove") {
    Say(context, "removed the holiday on " + day);
  }
  return r;
}

}  // namespace vtsk::cli
