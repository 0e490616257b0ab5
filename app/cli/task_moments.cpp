/*
 * Collects the moments at which a stored task would run and renders them as text lines or JSON.
 * ForEachRunMoment loads the task, its shifted copy and, where needed, the holidays, then passes
 * each moment PreviewRuns yields to a sink. PrintRunMoments streams every moment to standard
 * output; NextRunText keeps only the first.
 */
#include "app/cli/task_moments.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "app/cli/task_lookup.h"
#include "app/cli/task_output.h"
#include "app/cli/text_values.h"
#include "store/holidays.h"
#include "store/table.h"

namespace vtsk::cli {

CliResult ForEachRunMoment(Store& store, std::int32_t id, Date today, long long count,
                           Dialogs& dialogs, const std::function<void(const RunMoment&)>& sink,
                           Schedule* task_out) {
  Table<Schedule> schedule(store);
  if (CliResult r = ReadTask(schedule, id); !r.ok()) return r;
  // Copied out because reading the shifted copy below reuses the same buffer and overwrites
  // schedule.rec.
  const Schedule task = schedule.rec;
  if (task_out != nullptr) *task_out = task;
  std::optional<Schedule> copy;
  // A copy that cannot be read is passed over, so the preview runs without it instead of failing.
  if (task.ExceptionLink != 0 && ReadTask(schedule, task.ExceptionLink).ok()) copy = schedule.rec;
  std::vector<Holidays> holidays;
  if (task.ExceptHolidays) {
    Table<Holidays> table(store);
    // Holidays are read in holiday-date key order, and only for a task that excludes them.
    table.SetFirst(Holidays::KeyHolidayDate);
    while (table.Next().ok()) holidays.push_back(table.rec);
  }
  PreviewRuns(task, copy, holidays, today, count, dialogs, sink);
  return CliResult::Ok();
}

void AppendMomentLine(std::string& out, const RunMoment& m, Date today, Time now) {
  out.append(WeekdayAbbreviation(m.date));
  out.push_back(' ');
  AppendIsoDate(out, m.date);
  out.push_back(' ');
  AppendHourMinute(out, m.time);
  if (m.moved_from != 0) {
    out.append(" (moved from ");
    AppendIsoDate(out, m.moved_from);
    out.push_back(')');
  }
  out.append("  ");
  out.append(TimeLeft(today, now, m.date, m.time));
}

void AppendMomentJson(std::string& out, const RunMoment& m) {
  out.append("{\"weekday\":\"");
  out.append(WeekdayAbbreviation(m.date));
  out.append("\",\"date\":\"");
  AppendIsoDate(out, m.date);
  out.append("\",\"time\":\"");
  AppendHourMinute(out, m.time);
  out.append("\",\"moved-from\":");
  if (m.moved_from == 0) {
    out.append("null");
  } else {
    out.push_back('"');
    AppendIsoDate(out, m.moved_from);
    out.push_back('"');
  }
  out.push_back('}');
}

CliResult PrintRunMoments(Store& store, std::int32_t id, long long count, bool json,
                          const Clock& clock, Dialogs& dialogs) {
  const Date today = clock.Today();
  const Time now = clock.Now();
  std::string out = json ? "[" : "";
  // The buffer is flushed once it passes 64 KiB, so this reserve is not regrown however many
  // moments come.
  out.reserve(1 << 17);
  long long shown = 0;
  auto flush = [&out] {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  };
  CliResult r = ForEachRunMoment(store, id, today, count, dialogs, [&](const RunMoment& m) {
    if (json) {
      // The first element goes on a new line after "["; each later one starts with a comma; an
      // empty result prints as "[]".
      out.append(shown == 0 ? "\n" : ",\n");
      AppendMomentJson(out, m);
    } else {
      AppendMomentLine(out, m, today, now);
      out.push_back('\n');
    }
    ++shown;
    if (out.size() > (1 << 16)) flush();
  });
  // The only error comes from reading the task, before any moment is produced, so nothing has been
  // printed yet.
  if (!r.ok()) return r;
  if (json) out.append(shown == 0 ? "]\n" : "\n]\n");
  flush();
  return CliResult::Ok();
}

std::string NextRunText(Store& store, std::int32_t id, Date today, Dialogs& dialogs) {
  std::optional<RunMoment> first;
  // A read error and a task with no run left both give the same text.
  if (!ForEachRunMoment(store, id, today, 1, dialogs, [&](const RunMoment& m) { first = m; })
           .ok() ||
      !first) {
    return "no further run";
  }
  std::string out(WeekdayAbbreviation(first->date));
  out.push_back(' ');
  AppendIsoDate(out, first->date);
  out.push_back(' ');
  AppendHourMinute(out, first->time);
  return out;
}

}  // namespace vtsk::cli
