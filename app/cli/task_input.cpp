/*
 * Turns parsed command-line options into a Schedule row and converts between option words and the
 * texts stored in the row. Small name/text tables drive both directions: Lookup goes from word to
 * text, WordOf from stored text to word, and Names builds the "a|b|c" list quoted in error
 * messages. BuildNewTask fills a local row from the editor's defaults and moves it into the
 * caller's only when every option passed. The order of steps matters: the task type comes before
 * the message default, the rule before --days, --weeks and --custom, and the final date and time
 * before the advance warning is checked against them.
 */
#include "app/cli/task_input.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/cli/text_values.h"
#include "engine/calendar.h"
#include "engine/next_occurrence.h"

namespace vtsk::cli {
namespace {

struct Choice {
  std::string_view name;
  const char* text;
};

constexpr Choice kTaskTypes[] = {
    {"run", "Run Program"}, {"message", "Display Message"}, {"both", "Both"}, {"none", "None"}};
constexpr Choice kRules[] = {{"once", "Once"},       {"day-of-week", "Day of Week"},
                             {"day-of-month", "Day of Month"}, {"monthly", "Monthly"},
                             {"yearly", "Yearly"},   {"custom", "Custom"}};
constexpr Choice kUnits[] = {{"minutes", "minute(s)"}, {"hours", "hour(s)"},
                             {"days", "day(s)"},       {"weeks", "week(s)"},
                             {"months", "month(s)"},   {"years", "year(s)"}};
// "Skip (to Next Valid Day)" is stored as its first 20 characters.
constexpr Choice kShifts[] = {
    {"skip", "Skip (to Next Valid"}, {"previous", "Previous Day"}, {"next", "Next Day"}};

// Exact, case-sensitive match on the option word; null for an unknown word, which callers turn
// into a Bad result.
template <std::size_t N>
const char* Lookup(const Choice (&table)[N], std::string_view name) {
  for (const Choice& c : table) {
    if (c.name == name) return c.text;
  }
  return nullptr;
}

// The option word of a stored text (trailing blanks ignored); null if none.
template <std::size_t N>
const char* WordOf(const Choice (&table)[N], std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  for (const Choice& c : table) {
    if (c.text == text) return c.name.data();
  }
  return nullptr;
}

// For kTaskTypes this gives "run|message|both|none".
template <std::size_t N>
std::string Names(const Choice (&table)[N]) {
  std::string out;
  for (const Choice& c : table) {
    if (!out.empty()) out += '|';
    out += c.name;
  }
  return out;
}

// Splits on commas, trims blanks at both ends and lowercases each item. Empty items are kept:
// "Mon, ,fri" gives {"mon", "", "fri"}, "mon," gives {"mon", ""} and an empty text gives {""}.
// Every caller therefore refuses a stray comma as a bad item.
std::vector<std::string> SplitList(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const auto end = comma == std::string_view::npos ? text.size() : comma;
    std::string item(text.substr(start, end - start));
    while (!item.empty() && item.back() == ' ') item.pop_back();
    while (!item.empty() && item.front() == ' ') item.erase(0, 1);
    // The cast keeps bytes above 127 within the range std::tolower accepts.
    for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.push_back(item);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// For example Bad("rule", "often", "once|...") reads: bad value for --rule: 'often' (expected
// once|...).
CliResult Bad(std::string_view option, std::string_view value, std::string_view expected) {
  return CliResult::BadInput("bad value for --" + std::string(option) + ": '" +
                             std::string(value) + "' (expected " + std::string(expected) + ")");
}

// All seven days are cleared first, so the list replaces the all-days default: "mon,friday" leaves
// only Monday and Friday set. The first unknown item is put in *bad and ends the scan. Index 0 is
// Sunday in flags, kNames and kLong alike.
bool SetDays(const std::string& list, Schedule* t, std::string* bad) {
  bool* flags[7] = {&t->Sunday,   &t->Monday, &t->Tuesday, &t->Wednesday,
                    &t->Thursday, &t->Friday, &t->Saturday};
  static constexpr std::string_view kNames[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  static constexpr std::string_view kLong[7] = {"sunday",   "monday", "tuesday", "wednesday",
                                                "thursday", "friday", "saturday"};
  for (bool* f : flags) *f = false;
  for (const std::string& item : SplitList(list)) {
    bool found = false;
    for (int i = 0; i < 7; ++i) {
      if (item == kNames[i] || item == kLong[i]) *flags[i] = found = true;
    }
    if (!found) {
      *bad = item;
      return false;
    }
  }
  return true;
}

}  // namespace

// Each returns the stored text for an option word, or null when the word is unknown.
const char* TaskTypeText(std::string_view name) { return Lookup(kTaskTypes, name); }
const char* ScheduleTypeText(std::string_view name) { return Lookup(kRules, name); }
const char* EveryTypeText(std::string_view name) { return Lookup(kUnits, name); }
const char* ShiftTypeText(std::string_view name) { return Lookup(kShifts, name); }

// The inverse lookups, from a stored text back to its option word.
const char* TaskTypeWord(std::string_view text) { return WordOf(kTaskTypes, text); }
const char* ScheduleTypeWord(std::string_view text) { return WordOf(kRules, text); }
const char* EveryTypeWord(std::string_view text) { return WordOf(kUnits, text); }
const char* ShiftTypeWord(std::string_view text) { return WordOf(kShifts, text); }

CliResult BuildNewTask(const ParsedArgs& args, Date today, Time now, Schedule* task) {
  Schedule t;
  // The task editor's defaults for a new task.
  t.Date = today;
  t.Time = now;
  t.ScheduleType = "Day of Week";
  t.Sunday = t.Monday = t.Tuesday = t.Wednesday = t.Thursday = t.Friday = t.Saturday = true;
  t.Every = 1;
  t.EveryType = "hour(s)";

  const auto description = args.Value("description");
  // A description made only of blanks counts as missing, since find_first_not_of(' ') then returns
  // npos.
  if (!description || description->find_first_not_of(' ') == std::string::npos) {
    return CliResult::BadInput("--description is required");
  }
  t.Description = *description;
  if (auto v = args.Value("command")) t.Command = *v;
  if (auto v = args.Value("folder")) t.Path = *v;
  if (auto v = args.Value("message")) t.Message = *v;
  if (auto v = args.Value("category")) t.Category = *v;

  // Task type: named, else what the given texts call for.
  if (auto v = args.Value("type")) {
    const char* text = TaskTypeText(*v);
    if (text == nullptr) return Bad("type", *v, Names(kTaskTypes));
    t.TaskType = text;
  } else if (!t.Command.empty()) {
    // A command with no --type gives "Both" when --message is also given, else "Run Program".
    t.TaskType = args.Has("message") ? "Both" : "Run Program";
  } else {
    t.TaskType = "Display Message";
  }
  const bool runs = t.TaskType == "Run Program" || t.TaskType == "Both";
  // Only an explicit --type run or both can get here without a command, so the dereference of
  // args.Value("type") always has a value.
  if (runs && t.Command.empty()) {
    return CliResult::BadInput("--type " + *args.Value("type") +
                               " needs --command (N/A for a script only)");
  }
  if ((t.TaskType == "Display Message" || t.TaskType == "Both" || t.TaskType == "None") &&
      t.Message.empty()) {
    t.Message = t.Description;  // as the editor fills a blank message
  }

  // Rule.
  std::string rule = "day-of-week";
  if (auto v = args.Value("rule")) {
    rule = *v;
    const char* text = ScheduleTypeText(rule);
    if (text == nullptr) return Bad("rule", *v, Names(kRules));
    t.ScheduleType = text;
  }
  if (auto v = args.Value("days")) {
    if (rule != "day-of-week" && rule != "day-of-month") {
      return CliResult::BadInput("--days needs --rule day-of-week or day-of-month");
    }
    std::string bad;
    if (!SetDays(*v, &t, &bad)) return Bad("days", bad, "mon,tue,wed,thu,fri,sat,sun");
  }
  if (auto v = args.Value("weeks")) {
    if (rule != "day-of-month") return CliResult::BadInput("--weeks needs --rule day-of-month");
    for (const std::string& item : SplitList(*v)) {
      if (item == "1st") t.Every1st = true;
      else if (item == "2nd") t.Every2nd = true;
      else if (item == "3rd") t.Every3rd = true;
      else if (item == "4th") t.Every4th = true;
      else if (item == "last") t.EveryLast = true;
      else return Bad("weeks", item, "1st,2nd,3rd,4th,last");
    }
  }
  if (args.Has("month-end")) {
    if (rule != "day-of-month") return CliResult::BadInput("--month-end needs --rule day-of-month");
    t.LastDayofMonth = true;
  }
  if (args.Has("every") || args.Has("unit")) {
    if (rule != "custom") return CliResult::BadInput("--every and --unit need --rule custom");
  }
  if (rule == "custom") {
    const auto every = args.Value("every");
    const auto unit = args.Value("unit");
    if (!every || !unit) return CliResult::BadInput("--rule custom needs --every N and --unit");
    // For example "--every 15 --unit minutes" stores Every 15 and EveryType "minute(s)"; 0 or
    // 1000000 is refused.
    const auto n = ParseCount(*every, 1, 999999);
    if (!n) return Bad("every", *every, "a whole number from 1 to 999999");
    const char* text = EveryTypeText(*unit);
    if (text == nullptr) return Bad("unit", *unit, Names(kUnits));
    t.Every = static_cast<std::int32_t>(*n);
    t.EveryType = text;
  }

  // Moment.
  if (auto v = args.Value("date")) {
    // The current date is passed along for the relative forms "today" and "tomorrow" that the
    // error text offers.
    const auto d = ParseIsoDate(*v, today);
    if (!d || !IsValidDate(*d)) return Bad("date", *v, "YYYY-MM-DD in 1801..2099, today or tomorrow");
    t.Date = *d;
  }
  if (auto v = args.Value("time")) {
    const auto tm = ParseClockTime(*v);
    if (!tm) return Bad("time", *v, "HH:MM or HH:MM:SS, 00:00 to 23:59:59");
    t.Time = *tm;
  }
  if (t.TaskType == "None" && !args.Has("time")) t.Time = 8639500;  // 23:59:55, as the editor does
  if (!args.Has("date")) {
    // Without a date the task starts at its first moment from now on that its
    // rule allows: "--days mon,fri --time 09:00" given on a Saturday afternoon
    // means next Monday, not a moment already past (which would run at once
    // as a missed task).
    for (int ahead = 0; ahead < 3700; ++ahead) {
      const Date d = today + ahead;
      if (!IsValidDate(d)) break;
      if ((ahead > 0 || t.Time >= now) && DateMatchesScheduleType(t, d)) {
        t.Date = d;
        break;
      }
    }
  }
  if (auto v = args.Value("advance-warning")) {
    const auto blank = v->find(' ');
    std::optional<Date> d;
    std::optional<Time> tm;
    // For "2024-05-01 08:30" the blank is at 10 and the time starts at 11; extra blanks between
    // date and time are skipped.
    const auto time_at = blank == std::string::npos ? blank : v->find_first_not_of(' ', blank);
    if (time_at != std::string::npos) {   // a date alone (or with trailing blanks) is refused
      d = ParseIsoDate(v->substr(0, blank), today);
      tm = ParseHourMinute(v->substr(time_at));
    }
    if (!d || !tm) return Bad("advance-warning", *v, "\"YYYY-MM-DD HH:MM\"");
    // Runs after the date search, so the warning is compared with the task's final moment; a
    // warning at exactly that moment is accepted.
    if (CompareMoments(*d, *tm, t.Date, t.Time) > 0) {
      return CliResult::BadInput("--advance-warning: Advanced Warning cannot be after scheduled task.");
    }
    t.AdvanceWarnDate = *d;
    t.AdvanceWarnTime = *tm;
  }

  // Switches.
  t.Warn = args.Has("ask-if-missed");
  t.SkipIfMissed = args.Has("skip-if-missed");
  t.UserSkip = args.Has("confirm");
  t.SkipNextTime = args.Has("skip-next");
  t.NoHistory = args.Has("no-history");
  t.Disabled = args.Has("disabled");
  if (auto v = args.Value("alarm")) {
    // An empty --alarm value is refused instead of storing an empty sound file.
    if (v->empty()) return Bad("alarm", *v, "a sound file or BEEP");
    t.Alarm = true;
    t.AlarmFile = *v;
  }

  // Exceptions.
  if (auto v = args.Value("except")) {
    for (const std::string& item : SplitList(*v)) {
      if (item == "weekends") t.ExceptWeekends = true;
      else if (item == "weekdays") t.ExceptWeekdays = true;
      else if (item == "holidays") t.ExceptHolidays = true;
      else return Bad("except", item, "weekends,weekdays,holidays");
    }
  }
  if (auto v = args.Value("except-time")) {
    const auto dash = v->find('-');
    std::optional<Time> begin, end;
    // Without a dash, begin and end stay empty and the value is refused: "22:00" alone is bad
    // input.
    if (dash != std::string::npos) {
      begin = ParseHourMinute(v->substr(0, dash));
      end = ParseHourMinute(v->substr(dash + 1));
    }
    if (!begin || !end) return Bad("except-time", *v, "HH:MM-HH:MM");
    t.ExceptTime = true;
    t.ExceptTimeBegin = *begin;
    // "00:00" as the end of a range means the end of the day (the field's 0):
    // 22:00-00:00 keeps the task from 22:00 to midnight.
    constexpr Time kMidnight = 1;   // 00:00:00.00
    t.ExceptTimeEnd = *end == kMidnight ? 0 : *end;
  }
  if (auto v = args.Value("shift")) {
    const char* text = Lookup(kShifts, *v);
    if (text == nullptr) return Bad("shift", *v, Names(kShifts));
    t.ShiftType = text;
  }
  *task = std::move(t);
  return CliResult::Ok();
}

}  // namespace vtsk::cli
