/*
 * Renders a Schedule row for the command line in three forms: a one-line JSON object, a
 * fixed-width list line under TaskListHeader, and the multi-line show block. Helpers turn the
 * weekday and week flags and the rule into text for the JSON and show forms. TaskJson maps stored
 * texts back to option words through the task_input lookups and falls back to the stored text
 * where there is none.
 */
#include "app/cli/task_output.h"

#include <cstdio>

#include "app/cli/task_input.h"
#include "app/cli/text_values.h"

namespace vtsk::cli {
namespace {

// `out` must start with "{"; any length beyond that brace means a pair is already present and
// needs a comma first. `json_value` is written as given, so callers pass it already quoted or as a
// bare literal.
void Field(std::string& out, const char* name, const std::string& json_value) {
  if (out.size() > 1) out += ',';
  out += '"';
  out += name;
  out += "\":";
  out += json_value;
}

std::string Bool(bool b) { return b ? "true" : "false"; }
std::string DateJson(Date d) { return d == 0 ? "null" : JsonString(FormatIsoDate(d)); }

// Order matters: a row both disabled and completed is "history", not "disabled"; skip-next shows
// only on a row that is not disabled.
std::string State(const Schedule& t) {
  if (t.Disabled && t.Completed) return "history";
  if (t.Disabled) return "disabled";
  if (t.SkipNextTime) return "skip-next";
  return "enabled";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Copy a well-formed UTF-8 sequence; replace a stray byte.
    const int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool good = len > 0 && i + len <= text.size();
    for (int k = 1; good && k < len; ++k) {
      good = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (good) {
      out.append(text.substr(i, len));
      // Skips the continuation bytes just copied; the loop's ++i then moves past the last one.
      i += len - 1;
    } else {
      out += "\\ufffd";
    }
  }
  out += '"';
  return out;
}

std::string DaysText(const Schedule& t) {
  const bool flags[7] = {t.Sunday, t.Monday, t.Tuesday, t.Wednesday,
                         t.Thursday, t.Friday, t.Saturday};
  static const char* const kNames[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  std::string out;
  for (int i = 1; i <= 7; ++i) {   // Monday first, as people read a week
    // i runs 1 to 7, so d runs 1 to 6 and then 0, putting Sunday last: Monday, Friday and Sunday
    // ticked give "mon,fri,sun".
    const int d = i % 7;
    if (!flags[d]) continue;
    if (!out.empty()) out += ',';
    out += kNames[d];
  }
  return out;
}

std::string WeeksText(const Schedule& t) {
  std::string out;
  // Listed in a fixed order, 1st to 4th and then last; e.g. Every2nd and EveryLast give
  // "2nd,last".
  const std::pair<bool, const char*> weeks[] = {
      {t.Every1st, "1st"}, {t.Every2nd, "2nd"}, {t.Every3rd, "3rd"},
      {t.Every4th, "4th"}, {t.EveryLast, "last"}};
  for (const auto& [on, name] : weeks) {
    if (!on) continue;
    if (!out.empty()) out += ',';
    out += name;
  }
  return out;
}

std::string RuleText(const Schedule& t) {
  if (t.ScheduleType == "Day of Week") return "Day of Week (" + DaysText(t) + ")";
  if (t.ScheduleType == "Day of Month") {
    // With the month-end flag set, the ticked days and weeks are not shown.
    if (t.LastDayofMonth) return "Day of Month (month end)";
    std::string out = "Day of Month (" + DaysText(t);
    if (!WeeksText(t).empty()) out += "; " + WeeksText(t);
    return out + ")";
  }
  if (t.ScheduleType == "Once" || t.ScheduleType == "Monthly" || t.ScheduleType == "Yearly") {
    return t.ScheduleType;
  }
  // Any rule type not matched above falls through to Custom with its count and unit text, e.g.
  // "Custom: every 3 hour(s)".
  return "Custom: every " + std::to_string(t.Every) + " " + t.EveryType;
}

std::string TaskJson(const Schedule& t) {
  // The names and values are those of the add options, so that a task can
  // be fed back; what no option sets follows them.
  auto word = [](const char* w, const std::string& stored) {
    // When a stored text has no option word, that text itself is written, so an unusual value
    // still shows.
    return JsonString(w != nullptr ? std::string(w) : stored);
  };
  std::string except;
  if (t.ExceptWeekends) except += "weekends,";
  if (t.ExceptWeekdays) except += "weekdays,";
  if (t.ExceptHolidays) except += "holidays,";
  // Drops the trailing comma: weekends and holidays give "weekends,holidays"; none gives "".
  if (!except.empty()) except.pop_back();
  std::string out = "{";
  Field(out, "id", std::to_string(t.ID));
  Field(out, "description", JsonString(t.Description));
  Field(out, "type", word(TaskTypeWord(t.TaskType), t.TaskType));
  Field(out, "command", JsonString(t.Command));
  Field(out, "folder", JsonString(t.Path));
  Field(out, "message", JsonString(t.Message));
  Field(out, "category", JsonString(t.Category));
  Field(out, "rule", word(ScheduleTypeWord(t.ScheduleType), t.ScheduleType));
  Field(out, "days", JsonString(DaysText(t)));
  Field(out, "weeks", JsonString(WeeksText(t)));
  Field(out, "month-end", Bool(t.LastDayofMonth));
  Field(out, "every", std::to_string(t.Every));
  Field(out, "unit", word(EveryTypeWord(t.EveryType), t.EveryType));
  Field(out, "date", DateJson(t.Date));
  Field(out, "time", t.Time == 0 ? "null" : JsonString(FormatClockTime(t.Time)));
  Field(out, "advance-warning",
        t.AdvanceWarnDate == 0
            ? "null"
            : JsonString(FormatIsoDate(t.AdvanceWarnDate) + " " + FormatHourMinute(t.AdvanceWarnTime)));
  Field(out, "ask-if-missed", Bool(t.Warn));
  Field(out, "skip-if-missed", Bool(t.SkipIfMissed));
  Field(out, "confirm", Bool(t.UserSkip));
  Field(out, "skip-next", Bool(t.SkipNextTime));
  Field(out, "alarm", t.Alarm ? JsonString(t.AlarmFile) : "null");
  Field(out, "except", JsonString(except));
  Field(out, "except-time",
        t.ExceptTime ? JsonString(FormatHourMinute(t.ExceptTimeBegin) + "-" +
                                  (t.ExceptTimeEnd == 0 ? std::string("00:00")
                                                        : FormatHourMinute(t.ExceptTimeEnd)))
                     : "null");
  // An empty shift type is null; any other maps to its option word like the other choices.
  Field(out, "shift", t.ShiftType.empty() ? "null" : word(ShiftTypeWord(t.ShiftType), t.ShiftType));
  Field(out, "no-history", Bool(t.NoHistory));
  Field(out, "disabled", Bool(t.Disabled));
  // Kept by the program, set by no option.
  Field(out, "state", JsonString(State(t)));
  Field(out, "completed", Bool(t.Completed));
  Field(out, "advance-warned", Bool(t.AdvanceWarned));
  Field(out, "last-run", t.LastRunDate == 0
                             ? "null"
                             : JsonString(FormatIsoDate(t.LastRunDate) + " " +
                                          FormatHourMinute(t.LastRunTime)));
  Field(out, "shifted-copy", t.ExceptionLink == 0 ? "null" : std::to_string(t.ExceptionLink));
  return out + "}";
}

std::string TaskListHeader() {
  char buf[160];
  // These column widths must match TaskListLine's so that the header lines up with the rows.
  std::snprintf(buf, sizeof buf, "%6s  %-3s %-10s %-5s  %-17s %-15s %-9s %s", "ID", "DAY", "DATE",
                "TIME", "LEFT", "TYPE", "STATE", "DESCRIPTION");
  return buf;
}

std::string TaskListLine(const Schedule& t, Date today, Time now) {
  // A task with no date (0) gets blank weekday and time-left columns.
  const std::string left = t.Date == 0 ? "" : TimeLeft(today, now, t.Date, t.Time);
  char buf[512];
  // The temporary strings built in the arguments live until snprintf returns, so their c_str()
  // pointers stay valid.
  std::snprintf(buf, sizeof buf, "%6d  %-3s %-10s %-5s  %-17s %-15s %-9s %s", t.ID,
                t.Date == 0 ? "" : std::string(WeekdayAbbreviation(t.Date)).c_str(),
                FormatIsoDate(t.Date).c_str(), FormatHourMinute(t.Time).c_str(), left.c_str(),
                t.TaskType.c_str(), State(t).c_str(), t.Description.c_str());
  return buf;
}

std::string TaskDetails(const Schedule& t) {
  std::string out;
  auto line = [&out](const char* name, const std::string& value) {
    // Empty values are left out, so e.g. a task without a category has no "Category:" line.
    if (value.empty()) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%-16s", name);
    out += buf;
    out += value;
    out += '\n';
  };
  line("ID:", std::to_string(t.ID));
  line("Description:", t.Description);
  line("Type:", t.TaskType);
  line("Category:", t.Category);
  line("Command:", t.Command);
  line("Start in:", t.Path);
  line("Message:", t.Message);
  line("Rule:", RuleText(t));
  line("Next:", FormatIsoDate(t.Date) + " " + FormatHourMinute(t.Time));
  if (t.LastRunDate != 0) line("Last run:", FormatIsoDate(t.LastRunDate) + " " + FormatHourMinute(t.LastRunTime));
  if (t.AdvanceWarnDate != 0) {
    line("Advance warning:", FormatIsoDate(t.AdvanceWarnDate) + " " +
                                 FormatHourMinute(t.AdvanceWarnTime) +
                                 (t.AdvanceWarned ? " (given)" : ""));
  }
  if (t.Alarm) line("Alarm:", t.AlarmFile);
  std::string except;
  if (t.ExceptWeekends) except += "weekends ";
  if (t.ExceptWeekdays) except += "weekdays ";
  if (t.ExceptHolidays) except += "holidays ";
  if (t.ExceptTime) {
    except += FormatHourMinute(t.ExceptTimeBegin) + "-" +
              FormatHourMinute(t.ExceptTimeEnd == 0 ? 8640000 : t.ExceptTimeEnd) + " ";
  }
  // Each part ends in a blank and pop_back removes the last one; the shift type is shown only when
  // some exception is listed.
  if (!except.empty()) {
    except.pop_back();
    line("Except:", except + (t.ShiftType.empty() ? "" : " (" + t.ShiftType + ")"));
  }
  if (t.ExceptionLink != 0) line("Shifted copy:", std::to_string(t.ExceptionLink));
  std::string flags;
  if (t.Disabled) flags += "disabled ";
  if (t.Completed) flags += "completed ";
  if (t.SkipNextTime) flags += "skip-next ";
  if (t.Warn) flags += "ask-if-missed ";
  if (t.SkipIfMissed) flags += "skip-if-missed ";
  if (t.UserSkip) flags += "confirm ";
  if (t.NoHistory) flags += "no-history ";
  // Trimmed the same way, e.g. disabled and completed give "disabled completed".
  if (!flags.empty()) {
    flags.pop_back();
    line("Flags:", flags);
  }
  return out;
}

}  // namespace vtsk::cli
