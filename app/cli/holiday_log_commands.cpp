// vtsk holiday add|list|remove and vtsk log.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/cli/command_handlers.h"
#include "app/cli/data_store.h"
#include "app/cli/log_lines.h"
#include "app/cli/read_store.h"
#include "app/cli/task_output.h"
#include "app/cli/terminal_dialogs.h"
#include "app/cli/text_values.h"
#include "settings/config_store.h"
#include "settings/setting_keys.h"
#include "engine/exceptions.h"
#include "engine/task_changes.h"
#include "store/holidays.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk::cli {
namespace {

// The event log that vtsk log reads and follows, in the data folder.
constexpr const char* kLogFile = "VTSKEvnt.LOG";
// Seconds to wait for the store's lock before a holiday change fails as busy; the task update is
// given the same wait.
constexpr int kLockWaitSeconds = 2;

// The tables a holiday change touches: the tasks whose exceptions it
// concerns are brought up to date with it.
constexpr std::initializer_list<TableId> kHolidayTables = {
    TableId::kHolidays, TableId::kSchedule, TableId::kScripting, TableId::kLink};

// Runs `change` (the holiday's own write) and the re-application of the
// concerned tasks' exceptions in one transaction: all of it or none.
// `change` may set `added` or `removed` (the dates as stored) as it goes.
template <typename Change>
CliResult ChangeHolidays(CommandContext& context, Store& store, Dialogs& dialogs, Date& added,
                         Date& removed, Change&& change) {
  Database& db = store.Main();
  if (Status s = db.Begin(kLockWaitSeconds); !s.ok()) {
    return CliResult::Failure("the data store is busy: " + s.text());
  }
  // The tasks are updated only after the holiday's own write succeeded, with the dates it may have
  // adjusted.
  CliResult result = change();
  if (result.ok()) {
    Table<Schedule> schedule(db);
    Table<Holidays> holidays(db);
    const ExceptionContext exceptions{holidays, db, context.clock, dialogs};
    if (Status s = HolidaysChanged(schedule, exceptions, added, removed, kLockWaitSeconds);
        !s.ok()) {
      result = CliResult::Failure("cannot update the tasks for the holiday: " + s.text());
    }
  }
  // Any failure rolls back the whole transaction, including a BadInput from the change such as a
  // duplicate date.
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

CliResult HolidayAdd(CommandContext& context, Dialogs& dialogs) {
  const auto& words = context.args.positionals();
  // Exactly three words: the subcommand, the date and the name, so a name with blanks must reach
  // here as one word.
  if (words.size() != 3) return CliResult::BadInput("usage: vtsk holiday add DATE NAME [--annual]");
  const auto date = ParseIsoDate(words[1], context.clock.Today());
  if (!date) {
    return CliResult::BadInput("bad date '" + words[1] + "' (expected YYYY-MM-DD in 1801..2099)");
  }
  if (words[2].find_first_not_of(' ') == std::string::npos) {
    return CliResult::BadInput("the holiday needs a name");
  }
  std::unique_ptr<Store> store;
  // Write access, so the first holiday creates the folder and the store.
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kWrite, kHolidayTables,
                                  dialogs, &store);
      !r.ok()) {
    return r;
  }
  Date added = *date;
  Date removed = 0;
  return ChangeHolidays(context, *store, dialogs, added, removed, [&]() -> CliResult {
    Table<Holidays> holidays(*store);
    holidays.Clear();
    holidays.rec.HolidayDate = *date;
    // A second holiday on a date is refused. The record is cleared again before the add, so
    // nothing read by this lookup carries into the new row.
    if (holidays.Get(Holidays::KeyHolidayDate).ok()) {
      return CliResult::BadInput("there is already a holiday on " + FormatIsoDate(*date) + " (" +
                                 holidays.rec.Holiday + ")");
    }
    holidays.Clear();
    holidays.rec.HolidayDate = *date;
    holidays.rec.Holiday = words[2];
    holidays.rec.Annual = context.args.Has("annual");
    if (Status s = holidays.Add(); !s.ok()) {
      return CliResult::Failure("cannot add the holiday: " + s.text());
    }
    if (holidays.rec.Annual) {
      // An annual holiday given with a past year stands for its next date:
      // the tasks on that date are the ones it concerns.
      const std::int64_t row = holidays.Pointer();
      RollAnnualHolidays(holidays, context.clock.Today());
      if (holidays.Reget(row).ok()) added = holidays.rec.HolidayDate;
    }
    return CliResult::Ok();
  });
}

CliResult HolidayList(CommandContext& context, Dialogs& dialogs) {
  std::unique_ptr<Store> store;
  if (CliResult r = OpenStoreForReading(context.paths.data_folder, {TableId::kHolidays}, dialogs,
                                        &store);
      !r.ok()) {
    return r;
  }
  const bool json = context.args.Has("json");
  std::string out = json ? "[" : "";
  bool first = true;
  Table<Holidays> holidays(*store);
  holidays.SetFirst(Holidays::KeyHolidayDate);
  while (holidays.Next().ok()) {
    const Holidays& h = holidays.rec;
    if (json) {
      // The separator goes before every element after the first, so no trailing comma appears.
      out += first ? "\n" : ",\n";
      out += "{\"date\":" + JsonString(FormatIsoDate(h.HolidayDate)) +
             ",\"name\":" + JsonString(h.Holiday) +
             ",\"annual\":" + (h.Annual ? "true" : "false") + "}";
    } else {
      out += FormatIsoDate(h.HolidayDate) + "  " + h.Holiday + (h.Annual ? "  (annual)" : "") + "\n";
    }
    first = false;
  }
  // An empty table prints [] with the brackets on one line.
  if (json) out += first ? "]\n" : "\n]\n";
  std::fputs(out.c_str(), stdout);
  return CliResult::Ok();
}

CliResult HolidayRemove(CommandContext& context, Dialogs& dialogs) {
  const auto& words = context.args.positionals();
  if (words.size() != 2) return CliResult::BadInput("usage: vtsk holiday remove DATE");
  const auto date = ParseIsoDate(words[1], context.clock.Today());
  if (!date) {
    return CliResult::BadInput("bad date '" + words[1] + "' (expected YYYY-MM-DD in 1801..2099)");
  }
  std::unique_ptr<Store> store;
  // Read access: a missing store is not created, and it is reported as no holiday on that date.
  if (CliResult r = OpenDataStore(context.paths.data_folder, StoreAccess::kRead, kHolidayTables,
                                  dialogs, &store);
      !r.ok()) {
    return r;
  }
  const std::string none = "no holiday on " + FormatIsoDate(*date);
  if (!store) return CliResult::BadInput(none);
  Date added = 0;
  Date removed = *date;
  // Nothing is added and the given date is removed, so the tasks on it are updated once the
  // holiday is deleted.
  return ChangeHolidays(context, *store, dialogs, added, removed, [&]() -> CliResult {
    Table<Holidays> holidays(*store);
    holidays.Clear();
    holidays.rec.HolidayDate = *date;
    // A date with no holiday is bad input, and the transaction is rolled back with nothing
    // written.
    if (!holidays.Get(Holidays::KeyHolidayDate).ok()) return CliResult::BadInput(none);
    if (Status s = holidays.Delete(); !s.ok()) {
      return CliResult::Failure("cannot remove the holiday: " + s.text());
    }
    return CliResult::Ok();
  });
}

// Whether LogEvents is on, as the scheduler will read it (off when there is
// no store yet: nothing has turned it on).
bool LoggingIsOn(CommandContext& context) {
  // Dialogs built as RunHoliday builds them when standard input is not a terminal.
  TerminalDialogs dialogs(false);
  std::unique_ptr<Store> store;
  // A failed open or a missing store reads as logging off, so this check never stops vtsk log.
  if (!OpenDataStore(context.paths.data_folder, StoreAccess::kRead, {TableId::kConfiguration},
                     dialogs, &store)
           .ok() ||
      !store) {
    return false;
  }
  ConfigStore config(store->Main(), dialogs, context.paths);
  return LogEvents::FromStored(config.GetConfig(LogEvents::kKey, "", kProgramIniFile));
}

// The follow loop polls this flag, and the signal handler only sets it; volatile sig_atomic_t is
// the type a handler may write.
volatile sig_atomic_t g_stop_follow = 0;
void StopFollow(int) { g_stop_follow = 1; }

// Prints the complete lines of `text` (CR LF or LF ended), keeping an
// unfinished last line in `pending`.
void PrintLines(std::string& pending, const char* data, std::size_t size) {
  // New bytes are appended to the held partial line first, so a line split across two reads prints
  // whole.
  pending.append(data, size);
  std::size_t start = 0;
  for (std::size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string shown =
        LogLineForDisplay(std::string_view(pending).substr(start, nl - start));
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fputc('\n', stdout);
  }
  // Only printed lines are dropped; the tail after the last LF waits for more data.
  pending.erase(0, start);
}

}  // namespace

CliResult RunHoliday(CommandContext& context) {
  const auto& words = context.args.positionals();
  TerminalDialogs dialogs(isatty(STDIN_FILENO) != 0);
  // Misplaced flags are refused before any store is opened.
  if (context.args.Has("annual") && words[0] != "add") {
    return CliResult::BadInput("--annual belongs to vtsk holiday add");
  }
  if (context.args.Has("json") && words[0] != "list") {
    return CliResult::BadInput("--json belongs to vtsk holiday list");
  }
  if (words[0] == "add") return HolidayAdd(context, dialogs);
  if (words[0] == "list") {
    if (words.size() != 1) return CliResult::BadInput("unexpected argument '" + words[1] + "'");
    return HolidayList(context, dialogs);
  }
  if (words[0] == "remove") return HolidayRemove(context, dialogs);
  return CliResult::BadInput("unknown holiday command '" + words[0] + "' (add, list or remove)");
}

CliResult RunLog(CommandContext& context) {
  long long count = 20;
  if (auto v = context.args.Value("count")) {
    // The bounds given are 0 and 2^40. With zero, no lines are printed, but the file is still read
    // and --follow still tails it.
    const auto n = ParseCount(*v, 0, 1LL << 40);
    if (!n) return CliResult::BadInput("bad value for -n: '" + *v + "' (expected a number)");
    count = *n;
  }
  const std::string path = context.paths.data_folder + "/" + kLogFile;
  std::string text;
  off_t offset = 0;
  // The whole file is read into memory. Offset records how much was read, which is where following
  // resumes.
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, got);
    std::fclose(f);
    offset = static_cast<off_t>(text.size());
  } else if (errno != ENOENT) {
    return CliResult::Failure("cannot read " + path + ": " + std::strerror(errno));
  }
  // The last `count` complete lines.
  std::size_t start = text.size();
  long long lines = 0;
  std::size_t end = text.size();
  // An unfinished last line is left out. End moves back to just after the last LF, or to 0 when
  // there is none; for example "a\nb\nc" gives end 4, keeping "a\nb\n".
  if (end > 0 && text[end - 1] != '\n') end = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  start = end;
  // Walks back one line per step from end. Searching from start-2 skips the LF that ends the
  // current line; for example "a\nb\n" with count 1 stops at start 2, so only "b\n" is shown.
  while (start > 0 && lines < count) {
    const std::size_t prev = text.rfind('\n', start >= 2 ? start - 2 : 0);
    start = (prev == std::string::npos || start < 2) ? 0 : prev + 1;
    ++lines;
  }
  const bool json = context.args.Has("json");
  if (json && context.args.Has("follow")) {
    return CliResult::BadInput("--json cannot be combined with --follow");
  }
  // The note goes to stderr so that stdout holds only log lines or JSON.
  if (!LoggingIsOn(context)) {
    std::fputs("vtsk: event logging is off; turn it on with: vtsk config LogEvents 1 "
               "(and restart the scheduler)\n",
               stderr);
  }
  std::string pending;
  if (json) {
    std::string out = "[";
    bool first = true;
    std::string_view lines(text.data() + start, end - start);
    while (count > 0 && !lines.empty()) {
      const std::size_t nl = lines.find('\n');
      out += first ? "\n" : ",\n";
      out += LogLineJson(lines.substr(0, nl));
      first = false;
      lines.remove_prefix(nl == std::string_view::npos ? lines.size() : nl + 1);
    }
    out += first ? "]\n" : "\n]\n";
    std::fputs(out.c_str(), stdout);
    return CliResult::Ok();
  }
  if (count > 0) PrintLines(pending, text.data() + start, end - start);
  // The unfinished tail becomes pending, so the first bytes read while following complete it
  // before it is printed.
  pending = text.substr(end);
  std::fflush(stdout);
  if (!context.args.Has("follow")) return CliResult::Ok();

  // Ctrl-C or TERM only sets the flag; the loop ends after its current pass and the command exits
  // ok.
  signal(SIGINT, StopFollow);
  signal(SIGTERM, StopFollow);
  while (!g_stop_follow) {
    // Polls every quarter second. A failed stat, as for a file not yet created, just waits for the
    // next poll.
    usleep(250 * 1000);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    if (st.st_size < offset) {   // the file was cut back or replaced
      // Restarting at 0 prints the new content from its start, and the old partial line is
      // discarded.
      offset = 0;
      pending.clear();
    }
    if (st.st_size == offset) continue;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) continue;
    fseeko(f, offset, SEEK_SET);
    char buf[65536];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) {
      PrintLines(pending, buf, got);
      offset += static_cast<off_t>(got);
    }
    std::fclose(f);
    std::fflush(stdout);
  }
  return CliResult::Ok();
}

}  // namespace vtsk::cli
