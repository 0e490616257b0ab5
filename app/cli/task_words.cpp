/*
 * Turns a stored task back into the (option, value) pairs that the `add` command reads, and checks
 * text options against their field widths before a task is built. TaskAsOptions walks the Schedule
 * fields in a fixed order, using small helpers that drop empty texts and unset switches.
 * TextLimits pairs each text option with its width. CheckTextLengths measures each given value in
 * characters against that width and stops at the first one that is too long.
 */
#include "app/cli/task_words.h"

#include "app/cli/task_input.h"
#include "app/cli/task_output.h"
#include "app/cli/text_values.h"

namespace vtsk::cli {
namespace {

// The reminder text is a memo of 1000 characters.
constexpr int kMessageWidth = 1000;

// Counts UTF-8 characters by skipping continuation bytes (top bits 10), so a two-byte character
// counts once and the limits are in characters, not bytes.
std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TaskAsOptions(const Schedule& t) {
  std::vector<std::pair<std::string, std::string>> out;
  auto add = [&out](const char* name, std::string value) { out.emplace_back(name, std::move(value)); };
  // text leaves out an empty value, and flag writes a switch as an empty value only when it is on,
  // so options at their default add no pair.
  auto text = [&](const char* name, const std::string& value) {
    if (!value.empty()) add(name, value);
  };
  auto flag = [&](const char* name, bool on) {
    if (on) add(name, "");
  };
  add("description", t.Description);
  if (const char* word = TaskTypeWord(t.TaskType)) add("type", word);
  text("command", t.Command);
  text("folder", t.Path);
  text("message", t.Message);
  text("category", t.Category);
  // rule is null for a schedule type with no word. rule_word then stays "", matches none of the
  // rules below, and days, weeks and every are not written.
  const char* rule = ScheduleTypeWord(t.ScheduleType);
  if (rule != nullptr) add("rule", rule);
  const std::string rule_word = rule != nullptr ? rule : "";
  if (rule_word == "day-of-week" || rule_word == "day-of-month") text("days", DaysText(t));
  if (rule_word == "day-of-month") {
    text("weeks", WeeksText(t));
    flag("month-end", t.LastDayofMonth);
  }
  if (rule_word == "custom") {
    add("every", std::to_string(t.Every));
    if (const char* unit = EveryTypeWord(t.EveryType)) add("unit", unit);
  }
  // A date or time of 0 means none and is left out, since the formatters would give "".
  if (t.Date != 0) add("date", FormatIsoDate(t.Date));
  if (t.Time != 0) add("time", FormatClockTime(t.Time));
  // The warning is keyed on its date alone, and its time is written after a blank as HH:MM.
  if (t.AdvanceWarnDate != 0) {
    add("advance-warning", FormatIsoDate(t.AdvanceWarnDate) + " " + FormatHourMinute(t.AdvanceWarnTime));
  }
  flag("ask-if-missed", t.Warn);
  flag("skip-if-missed", t.SkipIfMissed);
  flag("confirm", t.UserSkip);
  flag("skip-next", t.SkipNextTime);
  if (t.Alarm) add("alarm", t.AlarmFile);
  // Each exception adds its word and a comma. The last comma is then dropped, so weekends and
  // holidays give "weekends,holidays".
  std::string except;
  if (t.ExceptWeekends) except += "weekends,";
  if (t.ExceptWeekdays) except += "weekdays,";
  if (t.ExceptHolidays) except += "holidays,";
  if (!except.empty()) {
    except.pop_back();
    add("except", except);
  }
  if (t.ExceptTime) {
    // An end of 0 is the end of the day, written as midnight.
    add("except-time", FormatHourMinute(t.ExceptTimeBegin) + "-" +
                           (t.ExceptTimeEnd == 0 ? std::string("00:00")
                                                 : FormatHourMinute(t.ExceptTimeEnd)));
  }
  if (const char* shift = ShiftTypeWord(t.ShiftType)) add("shift", shift);
  flag("no-history", t.NoHistory);
  flag("disabled", t.Disabled);
  return out;
}

std::vector<TextLimit> TextLimits() {
  return {{"description", Schedule::kDescriptionWidth},
          {"command", Schedule::kCommandWidth},
          {"folder", Schedule::kPathWidth},
          {"message", kMessageWidth},
          {"category", Schedule::kCategoryWidth},
          {"alarm", Schedule::kAlarmFileWidth}};
}

CliResult CheckTextLengths(const ParsedArgs& args) {
  for (const TextLimit& limit : TextLimits()) {
    const auto value = args.Value(limit.option);
    if (!value) continue;
    // Measured in characters, so a text of 1000 two-byte characters still fits a 1000-wide field.
    const std::size_t length = Characters(*value);
    if (length > static_cast<std::size_t>(limit.width)) {
      return CliResult::BadInput("--" + std::string(limit.option) + " is " +
                                 std::to_string(length) + " characters long; at most " +
                                 std::to_string(limit.width) + " fit");
    }
  }
  return CliResult::Ok();
}

}  // namespace vtsk::cli
