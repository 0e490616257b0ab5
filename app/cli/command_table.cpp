/*
 * Holds the static table of commands with their option specs and handlers, builds help texts from
 * it and implements the program's entry point. Main moves options written before the command
 * behind it, looks the command up and merges its options with the common ones. It then parses,
 * checks the positional count, resolves the data folder and calls the handler through its function
 * pointer with a CommandContext. TakesValue looks through every command's options, because leading
 * options are scanned before the command is known.
 */
#include "app/cli/command_table.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "app/cli/change_lines.h"
#include "app/cli/command_handlers.h"
#include "app/cli/task_change.h"
#include "app/program/program.h"
#include "platform/linux/system_clock.h"

namespace vtsk::cli {
namespace {

// Main appends these to every command's own specs, and CommandHelp prints them after the command's
// options.
constexpr OptionSpec kCommonOptions[] = {
    {"data", 0, "DIR", "use the data folder DIR (default: $VANTASKEL_HOME, else "
                       "$XDG_DATA_HOME/vantaskel)"},
    {"quiet", 'q', "", "say nothing on success (add: print only the new ID)"},
    {"help", 'h', "", "show this help"},
};

// An option list made of two others (constexpr, for the command table).
template <std::size_t A, std::size_t B>
constexpr std::array<OptionSpec, A + B> Join(const OptionSpec (&a)[A], const OptionSpec (&b)[B]) {
  // Value-initialised, then filled in order, so the result is a constexpr array whose size is
  // fixed at compile time; the command table can then hold a span over it.
  std::array<OptionSpec, A + B> out{};
  for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
  return out;
}

constexpr OptionSpec kAddOptions[] = {
    {"description", 0, "TEXT", "the task's title (required)"},
    {"type", 0, "TYPE", "run|message|both|none (default: from --command and --message)"},
    {"command", 0, "COMMAND", "program or document to open, with its parameters; N/A for none"},
    {"folder", 0, "DIR", "folder the command starts in"},
    {"message", 0, "TEXT", "the reminder's text (default: the description)"},
    {"category", 0, "NAME", "category, created when missing"},
    {"rule", 0, "RULE", "once|day-of-week|day-of-month|monthly|yearly|custom (default: day-of-week)"},
    {"days", 0, "DAYS", "weekdays for day-of-week/day-of-month, e.g. mon,fri (default: all)"},
    {"weeks", 0, "WEEKS", "weeks of the month for day-of-month: 1st,2nd,3rd,4th,last"},
    {"month-end", 0, "", "day-of-month: the last day of each month"},
    {"every", 0, "N", "custom: repeat every N units"},
    {"unit", 0, "UNIT", "custom: minutes|hours|days|weeks|months|years"},
    {"date", 0, "DATE", "next date, YYYY-MM-DD, today or tomorrow (default: today)"},
    {"time", 0, "HH:MM", "next time, HH:MM or HH:MM:SS (default: now)"},
    {"advance-warning", 0, "\"DATE HH:MM\"", "warn at this moment before the task"},
    {"ask-if-missed", 0, "", "ask before running a task missed on an earlier day"},
    {"skip-if-missed", 0, "", "skip the task when more than ten minutes late"},
    {"confirm", 0, "", "ask before performing the task"},
    {"skip-next", 0, "", "pass the next occurrence over"},
    {"alarm", 0, "FILE|BEEP", "sound this file (or the bell) when the task runs"},
    {"except", 0, "LIST", "leave out weekends, weekdays and/or holidays"},
    {"except-time", 0, "HH:MM-HH:MM", "leave out times of day in this range"},
    {"shift", 0, "HOW", "an excluded day: skip|previous|next (default: skip)"},
    {"no-history", 0, "", "keep no history copy after a run"},
    {"disabled", 0, "", "add the task switched off"},
};

constexpr OptionSpec kAddOnlyOptions[] = {
    {"dry-run", 0, "", "save nothing: print the moments the task would run at"},
    {"count", 'n', "N", "with --dry-run: how many moments (default 10)"},
    {"json", 0, "", "with --dry-run: print a JSON array"},
};
constexpr auto kAddCommandOptions = Join(kAddOptions, kAddOnlyOptions);

constexpr OptionSpec kEditOnlyOptions[] = {
    {"unset", 0, "NAMES", "leave out these options, e.g. confirm,alarm,except,disabled"},
};
// edit accepts every add option plus --unset.
constexpr auto kEditOptions = Join(kAddOptions, kEditOnlyOptions);

constexpr OptionSpec kListOptions[] = {
    {"all", 0, "", "also history copies and disabled tasks"},
    {"count", 'n', "N", "the first N tasks only"},
    {"json", 0, "", "print a JSON array"},
};
constexpr OptionSpec kShowOptions[] = {{"json", 0, "", "print a JSON object"}};
constexpr OptionSpec kNextOnlyOptions[] = {
    {"count", 'n', "N", "how many moments (default 10)"},
    {"json", 0, "", "print a JSON array"},
};
// next's own options come first, so they are listed before the add options in its help.
constexpr auto kNextOptions = Join(kNextOnlyOptions, kAddOptions);
constexpr OptionSpec kHolidayOptions[] = {
    {"annual", 0, "", "holiday add: every year"},
    {"json", 0, "", "holiday list: print a JSON array"},
};
constexpr OptionSpec kLogOptions[] = {
    {"count", 'n', "N", "the last N lines (default 20)"},
    {"follow", 'f', "", "keep printing lines as they are added"},
    {"json", 0, "", "print a JSON array"},
};
constexpr OptionSpec kConfigOptions[] = {{"json", 0, "", "print JSON"}};

// Table order is the order of the general help. The two numbers are the minimum and maximum number
// of positional words (-1 would mean no maximum); an empty option list leaves only the common
// options.
constexpr Command kCommands[] = {
    {"add", "[OPTIONS]", "add a task",
     "The date is checked against the rule and the exceptions are applied as the\n"
     "task editor does. Prints one line: the new ID and the next run (with\n"
     "--quiet only the ID). Texts longer than their field are refused.",
     kAddCommandOptions, 0, 0, RunAdd},
    {"edit", "ID [OPTIONS] [--unset NAMES]", "change a task, keeping its ID",
     "Takes the options of add; what is not given stays as it is. A new --rule\n"
     "replaces the old rule's --days, --weeks, --month-end, --every and --unit.\n"
     "The exceptions are applied again, all in one transaction.",
     kEditOptions, 1, 1, RunEdit},
    {"list", "[--all] [-n N] [--json]", "list tasks in due order",
     "LEFT is the time from now to the task's next date and time.", kListOptions, 0, 0,
     RunList},
    {"show", "ID [--json]", "show one task", "", kShowOptions, 1, 1, RunShow},
    {"next", "ID [-n N] [--json] | [add options]", "the moments at which a task would run",
     "Computed as the scheduler moves the task after each run (rule, then\n"
     "exceptions with holidays); nothing is written. A run on a shifted copy\n"
     "is followed by \"(moved from DATE)\", each line by the time left.\n"
     "Without an ID, the options of add describe a task to preview (the same\n"
     "as vtsk add --dry-run).",
     kNextOptions, 0, 1, RunNext},
    {"remove", "ID", "remove a task with its script items and links", "", {}, 1, 1,
     RunRemoveAndSay},
    {"enable", "ID", "switch a task on", "", {}, 1, 1, RunEnableAndSay},
    {"disable", "ID", "switch a task off", "", {}, 1, 1, RunDisableAndSay},
    {"holiday", "add DATE NAME [--annual] | list [--json] | remove DATE", "the holiday list",
     "Dates are YYYY-MM-DD.", kHolidayOptions, 1, 3, RunHolidayAndSay},
    {"log", "[-n N] [--follow] [--json]", "print the event log",
     "Nothing is logged until logging is turned on: vtsk config LogEvents 1.", kLogOptions, 0, 0,
     RunLog},
    {"config", "[KEY [VALUE]]", "list, read or set settings",
     "Without KEY every setting is listed with its value, default, where it is\n"
     "stored and what it does. Flags take 0 or 1. Settings are read when the\n"
     "scheduler starts: restart it for a change to apply.",
     kConfigOptions, 0, 2, RunConfig},
    {"run", "", "run the scheduler without a desktop until SIGINT or SIGTERM",
     "Questions are asked on the terminal when standard input is one, and\n"
     "answered with the default button otherwise.",
     {}, 0, 0, RunScheduler},
};

void AppendOption(std::string& out, const OptionSpec& o) {
  std::string left = "  ";
  if (o.short_name != 0) {
    left += '-';
    left += o.short_name;
    left += ", ";
  }
  left += "--";
  left += o.name;
  if (o.takes_value()) {
    left += ' ';
    left += o.value_name;
  }
  out += left;
  // Pads the left part to 30 columns: "  -n, --count N" is 15 characters and gets 15 spaces, while
  // a left part of 30 or more gets a single space.
  out.append(left.size() < 30 ? 30 - left.size() : 1, ' ');
  out += o.help;
  out += '\n';
}

std::string AbsoluteFolder(const std::string& folder) {
  // An empty or absolute folder is returned unchanged; a relative one is joined to the current
  // directory, or returned as given if getcwd fails.
  if (folder.empty() || folder[0] == '/') return folder;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return folder;
  return std::string(cwd) + "/" + folder;
}

// Whether `word` ("--date", "-n") names an option of some command that
// takes a value.
bool TakesValue(const std::string& word) {
  auto named = [&word](const OptionSpec& o) {
    return word == "--" + std::string(o.name) ||
           (o.short_name != 0 && word == std::string("-") + o.short_name);
  };
  // The first match decides, common options first, then commands in table order.
  for (const OptionSpec& o : kCommonOptions) {
    if (named(o)) return o.takes_value();
  }
  for (const Command& c : kCommands) {
    for (const OptionSpec& o : c.options) {
      if (named(o)) return o.takes_value();
    }
  }
  // An unknown word takes no value, so the word after it is not swallowed; ParseArguments reports
  // the unknown option later.
  return false;
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgramName.data(), message.c_str());
}

}  // namespace

std::span<const Command> Commands() { return kCommands; }
std::span<const OptionSpec> AddOptions() { return kAddOptions; }

// Exact, case-sensitive match on the name; nullptr when nothing matches.
const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string GeneralHelp() {
  std::string out = "Usage: vtsk COMMAND [OPTIONS]\n\nCommands:\n";
  for (const Command& c : kCommands) {
    std::string left = "  " + std::string(c.name);
    out += left;
    // Pads command names to 12 columns, or one space when longer.
    out.append(left.size() < 12 ? 12 - left.size() : 1, ' ');
    out += c.summary;
    out += '\n';
  }
  out += "\nEvery command takes --data DIR, --quiet and --help, before or after its name\n"
         "(vtsk --help add). \"vtsk --version\" prints the version. See also vtsk(1).\n"
         "Exit codes: 0 done, 1 failure, 2 bad input (nothing was changed).\n";
  return out;
}

std::string CommandHelp(const Command& command) {
  std::string out = "Usage: vtsk " + std::string(command.name);
  if (!command.usage.empty()) out += " " + std::string(command.usage);
  out += "\n\n" + std::string(command.summary) + ".\n";
  if (!command.details.empty()) out += "\n" + std::string(command.details) + "\n";
  out += "\nOptions:\n";
  for (const OptionSpec& o : command.options) AppendOption(out, o);
  for (const OptionSpec& o : kCommonOptions) AppendOption(out, o);
  return out;
}

int Main(int argc, char** argv) {
  // argv[0] is skipped, so words[0] is the first real argument.
  const std::vector<std::string> words(argv + 1, argv + argc);
  // Options may come before the command as well as after it: "vtsk --data
  // DIR list", "vtsk --json list", "vtsk --help add". They are moved behind
  // the command and checked there.
  std::vector<std::string> leading;
  bool help = false;
  std::size_t at = 0;
  // The scan stops at the first word that does not start with a dash, or is a lone "-"; at then
  // indexes the command word.
  for (; at < words.size() && words[at].size() > 1 && words[at][0] == '-'; ++at) {
    const std::string& w = words[at];
    if (w == "--help" || w == "-h") {
      // --help is only remembered, because which help to print depends on the command that
      // follows.
      help = true;
    } else if (w == "--version") {
      // --version acts at once, whatever other leading options were given.
      std::printf("vtsk %s\n", kProgramVersionText.data());
      return kExitOk;
    } else if (w == "--") {
      // After "--" the next word is taken as the command even if it starts with a dash.
      ++at;
      break;
    } else {
      leading.push_back(w);
      // An option that takes a value takes the next word with it.
      if (w.find('=') == std::string::npos && at + 1 < words.size() && TakesValue(w)) {
        leading.push_back(words[++at]);
      }
    }
  }
  // Without a command word: --help prints the general help with exit 0, options alone are an
  // error, and no words at all print the general help on stderr with exit 2.
  if (at >= words.size()) {
    if (help) {
      std::fputs(GeneralHelp().c_str(), stdout);
      return kExitOk;
    }
    if (!leading.empty()) {
      PrintError("no command given (see vtsk --help)");
      return kExitBadInput;
    }
    std::fputs(GeneralHelp().c_str(), stderr);
    return kExitBadInput;
  }
  const std::string& first = words[at];
  if (first == "help") {
    // "vtsk help add" prints add's help; no name or an unknown one prints the general help. Both
    // exit 0.
    const Command* about = at + 1 < words.size() ? FindCommand(words[at + 1]) : nullptr;
    std::fputs(about != nullptr ? CommandHelp(*about).c_str() : GeneralHelp().c_str(), stdout);
    return kExitOk;
  }
  const Command* command = FindCommand(first);
  if (command == nullptr) {
    PrintError("unknown command '" + first + "' (see vtsk --help)");
    return kExitBadInput;
  }
  if (help) {
    std::fputs(CommandHelp(*command).c_str(), stdout);
    return kExitOk;
  }
  // Leading options go first, so an option given both before and after the command is refused as
  // given twice.
  std::vector<std::string> rest = leading;
  rest.insert(rest.end(), words.begin() + static_cast<std::ptrdiff_t>(at) + 1, words.end());
  std::vector<OptionSpec> specs(command->options.begin(), command->options.end());
  specs.insert(specs.end(), std::begin(kCommonOptions), std::end(kCommonOptions));
  ParsedArgs args;
  if (CliResult r = ParseArguments(rest, specs, &args); !r.ok()) {
    PrintError(r.error);
    return r.exit_code;
  }
  // --help after the command is only seen after parsing, so "vtsk add --bogus --help" still
  // reports the unknown option.
  if (args.Has("help")) {
    std::fputs(CommandHelp(*command).c_str(), stdout);
    return kExitOk;
  }
  const int positionals = static_cast<int>(args.positionals().size());
  if (positionals < command->min_positionals) {
    PrintError("vtsk " + std::string(command->name) + ": missing argument (usage: vtsk " +
               std::string(command->name) + " " + std::string(command->usage) + ")");
    return kExitBadInput;
  }
  // The index max_positionals is the first word beyond the allowed count: "vtsk show 1 2" names
  // '2'.
  if (command->max_positionals >= 0 && positionals > command->max_positionals) {
    PrintError("vtsk " + std::string(command->name) + ": unexpected argument '" +
               args.positionals()[command->max_positionals] + "'");
    return kExitBadInput;
  }

  Paths paths;
  if (Status s = ResolvePaths(ProcessEnvironment(), &paths); !s.ok()) {
    // A failed resolution is fatal only without --data, since the folder given there replaces it.
    if (!args.Has("data")) {
      PrintError("cannot find the data folder: " + s.text() + " (use --data DIR)");
      return kExitFailure;
    }
  }
  if (auto data = args.Value("data")) {
    // "--data=" reaches here with an empty value.
    if (data->empty()) {
      PrintError("option --data needs a folder");
      return kExitBadInput;
    }
    paths.data_folder = AbsoluteFolder(*data);
  }
  SystemClock clock;
  CommandContext context{args, paths, clock};
  CliResult result = command->run(context);
  // A handler can fail with an empty message, in which case only its exit code is returned.
  if (!result.ok() && !result.error.empty()) PrintError(result.error);
  // Flushes stdout before the exit code goes back to the caller.
  std::fflush(stdout);
  return result.exit_code;
}

}  // namespace vtsk::cli
