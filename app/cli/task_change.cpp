// vtsk add, its preview, and vtsk edit.
#include "app/cli/task_change.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/command_table.h"
#include "app/cli/data_store.h"
#include "app/cli/task_input.h"
#include "app/cli/task_lookup.h"
#include "app/cli/task_moments.h"
#include "app/cli/task_notes.h"
#include "app/cli/task_save.h"
#include "app/cli/task_words.h"
#include "app/cli/terminal_dialogs.h"
#include "engine/calendar.h"
#include "engine/next_occurrence.h"
#include "store/holidays.h"
#include "store/open_table.h"
#include "store/table.h"

namespace vtsk::cli {
namespace {

TerminalDialogs CommandDialogs() { return TerminalDialogs(isatty(STDIN_FILENO) != 0); }

// The tables a saved task touches.
constexpr std::initializer_list<TableId> kTaskTables = {
    TableId::kSchedule, TableId::kHolidays, TableId::kCategories, TableId::kScripting,
    TableId::kLink};

// What every add and edit says besides its confirmation: a date off the
// rule (the task is saved all the same, as the task editor does) and a day
// that rolls over in shorter months.
void PrintNotes(const Schedule& task) {
  if (!DateMatchesScheduleType(task, task.Date)) {
    std::fputs("Warning: Date given does not match schedule type.\n", stderr);
  }
  if (const std::string note = DayRollNote(task); !note.empty()) {
    std::fprintf(stderr, "%s\n", note.c_str());
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Confirmation(const char* verb, Store& store, std::int32_t id, const Schedule& task,
                         Date today, Dialogs& dialogs) {
  std::string line = std::string(verb) + " task " + std::to_string(id) + " " +
                     Quoted(task.Description) + ", ";
  line += task.Disabled ? std::string("switched off")
                        : "next run " + NextRunText(store, id, today, dialogs);
  return line + "\n";
}

bool IsAddOption(std::string_view name) {
  for (const OptionSpec& o : AddOptions()) {
    if (o.name == name) return true;
  }
  return false;
}

// The options of `vtsk edit` laid over the task: the task's own options
// (TaskAsOptions), then the given ones in their place, less those named by
// --unset. A new rule drops the old rule's details; a new moment or new
// exceptions drop a pass-over the exceptions had set (they set it again
// when it still applies).
CliResult MergedEditOptions(const Schedule& old, const ParsedArgs& given, ParsedArgs* merged) {
  std::vector<std::string> unset;
  if (auto list = given.Value("unset")) {
    std::string item;
    for (std::size_t i = 0; i <= list->size(); ++i) {
      if (i < list->size() && (*list)[i] != ',') {
        item += (*list)[i];
        continue;
      }
      if (item == "description" || item == "date" || item == "time" || item == "rule" ||
          item == "type" || !IsAddOption(item)) {
        return CliResult::BadInput("bad value for --unset: '" + item +
                                   "' (expected names of add options that can be left out, "
                                   "such as confirm,alarm,except)");
      }
      if (given.Has(item)) {
        return CliResult::BadInput("--" + item + " is both given and named by --unset");
      }
      unset.push_back(item);
      item.clear();
    }
  }
  auto dropped = [&](const std::string& name) {
    if (std::find(unset.begin(), unset.end(), name) != unset.end()) return true;
    if (given.Has(name)) return true;   // the given value replaces it
    if (given.Has("rule") && (name == "days" || name == "weeks" || name == "month-end" ||
                              name == "every" || name == "unit")) {
      return true;
    }
    if (name == "skip-next") {
      return old.ExceptionLink != 0 || given.Has("date") || given.Has("time") ||
             given.Has("rule") || given.Has("except") || given.Has("except-time") ||
             given.Has("shift");
    }
    return false;
  };
  for (auto& [name, value] : TaskAsOptions(old)) {
    if (!dropped(name)) merged->AddOption(name, value);
  }
  for (const auto& [name, value] : given.options()) {
    if (IsAddOption(name)) merged->AddOption(name, value);
  }
  return CliResult::Ok();
}

}  // namespace

CliResult AddTask(CommandContext& context) {
  const Moment now = CurrentMoment(context.clock);
  if (CliResult r = CheckTextLengths(context.args); !r.ok()) return r;
  Schedule task;
  if (CliResult r = BuildNewTask(context.args, now.date, now.time, &task); !r.ok()) return r;

  TerminalDialogs dialogs = CommandDialogs();
  std::unique_ptr<Store> store;
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kWrite, kTaskTables,
                                  dialogs, &store);
      !r.ok()) {
    return r;
  }
  PrintNotes(task);
  std::int32_t id = 0;
  if (CliResult r = InTransaction(store->Main(), [&] {
        return SaveNewTask(*store, task, context.clock, dialogs, &id);
      });
      !r.ok()) {
    return r;
  }
  const std::string line = context.args.Has("quiet")
                               ? std::to_string(id) + "\n"
                               : Confirmation("added", *store, id, task, now.date, dialogs);
  std::fputs(line.c_str(), stdout);
  return CliResult::Ok();
}

CliResult PreviewTask(CommandContext& context, long long count) {
  const Moment now = CurrentMoment(context.clock);
  // A preview needs no title; everything else is checked as for add.
  ParsedArgs args = context.args;
  if (!args.Has("description")) args.AddOption("description", "Preview");
  if (CliResult r = CheckTextLengths(args); !r.ok()) return r;
  Schedule task;
  if (CliResult r = BuildNewTask(args, now.date, now.time, &task); !r.ok()) return r;

  TerminalDialogs dialogs = CommandDialogs();
  std::unique_ptr<Store> stored;
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kRead,
                                  {TableId::kHolidays}, dialogs, &stored);
      !r.ok()) {
    return r;
  }
  std::unique_ptr<Store> memory = Store::Create("", /*in_memory=*/true);
  RecordingTerminator terminator;
  for (TableId table : kTaskTables) {
    if (Status s = OpenTable(*memory, table, OpenTableOptions{}, dialogs, terminator); !s.ok()) {
      return CliResult::Failure("cannot make the preview: " + s.text());
    }
  }
  if (stored) {
    Table<Holidays> from(*stored);
    Table<Holidays> to(*memory);
    from.SetFirst(Holidays::KeyHolidayDate);
    while (from.Next().ok()) {
      to.Clear();
      to.rec = from.rec;
      (void)to.Add();
    }
  }
  PrintNotes(task);
  std::int32_t id = 0;
  if (CliResult r = InTransaction(memory->Main(), [&] {
        return SaveNewTask(*memory, task, context.clock, dialogs, &id);
      });
      !r.ok()) {
    return r;
  }
  return PrintRunMoments(*memory, id, count, context.args.Has("json"), context.clock, dialogs);
}

CliResult RunEdit(CommandContext& context) {
  const Moment now = CurrentMoment(context.clock);
  std::int32_t id = 0;
  if (CliResult r = ParseTaskId(context.args.positionals()[0], &id); !r.ok()) return r;
  if (CliResult r = CheckTextLengths(context.args); !r.ok()) return r;

  TerminalDialogs dialogs = CommandDialogs();
  std::unique_ptr<Store> store;
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kRead, kTaskTables,
                                  dialogs, &store);
      !r.ok()) {
    return r;
  }
  if (!store) return CliResult::Failure("no data store in " + context.paths.data_folder);
  Schedule edited;
  CliResult result = InTransaction(store->Main(), [&]() -> CliResult {
    Table<Schedule> schedule(*store);
    if (CliResult r = ReadTask(schedule, id); !r.ok()) return r;
    const Schedule old = schedule.rec;
    ParsedArgs merged;
    if (CliResult r = MergedEditOptions(old, context.args, &merged); !r.ok()) return r;
    if (CliResult r = BuildNewTask(merged, now.date, now.time, &edited); !r.ok()) return r;
    // Values not given stay exactly as they were (the option texts hold
    // minutes, the row may hold hundredths).
    const ParsedArgs& given = context.args;
    if (!given.Has("time") && !given.Has("rule")) edited.Time = old.Time;
    if (!given.Has("advance-warning") && edited.AdvanceWarnDate != 0) {
      edited.AdvanceWarnDate = old.AdvanceWarnDate;
      edited.AdvanceWarnTime = old.AdvanceWarnTime;
    }
    if (!given.Has("except-time") && edited.ExceptTime) {
      edited.ExceptTimeBegin = old.ExceptTimeBegin;
      edited.ExceptTimeEnd = old.ExceptTimeEnd;
    }
    // What no option sets stays as it was.
    edited.User = old.User;
    edited.LastRunDate = old.LastRunDate;
    edited.LastRunTime = old.LastRunTime;
    edited.ExceptOther = old.ExceptOther;
    edited.Skipped = old.Skipped;
    edited.UndefinedOption1 = old.UndefinedOption1;
    edited.UndefinedOption2 = old.UndefinedOption2;
    edited.AdvanceWarned = old.AdvanceWarned && edited.AdvanceWarnDate == old.AdvanceWarnDate &&
                           edited.AdvanceWarnTime == old.AdvanceWarnTime;
    // A task switched on is live: a history copy turned into a task no
    // longer counts as completed.
    edited.Completed = edited.Disabled && old.Completed;
    PrintNotes(edited);
    return SaveEditedTask(*store, id, edited, context.clock, dialogs);
  });
  if (!result.ok()) return result;
  if (!context.args.Has("quiet")) {
    std::fputs(Confirmation("changed", *store, id, edited, now.date, dialogs).c_str(), stdout);
  }
  return CliResult::Ok();
}

}  // namespace vtsk::cli
