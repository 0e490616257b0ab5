// NextOccurrence against libical: per case, one step from a task that has
// just run (its date is the reference date) to its next occurrence. libical
// does what a scheduler built on it does after every run: a new iterator from
// the parsed rule and the start, moved to just after the reference, and its
// first occurrence. Prints RATIO <case> <ours/libical> per case.
//
// RFC 5545 skips months without a 31st and years without 29 February where
// our rules roll over, so next_monthly_31 and next_yearly_feb29 compare one
// step each that lands on different dates.

#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/date_picture.h"
#include "engine/next_occurrence.h"
#include "platform/dialogs.h"
#include "store/schedule.h"

namespace vtsk {
namespace {

class SilentDialogs final : public Dialogs {
 public:
  DialogButton Show(const MessageBoxRequest& r) override {
    return r.default_button;
  }
};

struct Case {
  const char* name;
  Schedule task;  // dated at the start
  Date ref_date;
  Time ref_time;
  const char* rrule;
  const char* dtstart;  // the task's date and time, floating
  const char* after;    // just after the reference
};

Time At(int h, int m) { return h * kOneHour + m * kOneMinute + 1; }

Schedule Task(const char* type, Date date, Time time) {
  Schedule t;
  t.ScheduleType = type;
  t.Date = date;
  t.Time = time;
  return t;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    Schedule t = Task("Day of Week", DateFromCivil(2026, 12, 14), At(9, 0));
    t.Monday = t.Friday = true;
    cases.push_back({"next_weekly_mo_fr", t, t.Date, At(9, 0),
                     "FREQ=WEEKLY;BYDAY=MO,FR", "20261214T090000",
                     "20261215T000000"});
  }
  {
    Schedule t = Task("Day of Month", DateFromCivil(2026, 12, 8), At(9, 0));
    t.Tuesday = t.Every2nd = true;
    cases.push_back({"next_2nd_tuesday", t, t.Date, At(9, 0),
                     "FREQ=MONTHLY;BYDAY=2TU", "20261208T090000",
                     "20261209T000000"});
  }
  {
    Schedule t = Task("Day of Month", DateFromCivil(2026, 12, 25), At(9, 0));
    t.Friday = t.EveryLast = true;
    cases.push_back({"next_last_friday", t, t.Date, At(9, 0),
                     "FREQ=MONTHLY;BYDAY=-1FR", "20261225T090000",
                     "20261226T000000"});
  }
  {
    Schedule t = Task("Day of Month", DateFromCivil(2026, 12, 31), At(9, 0));
    t.LastDayofMonth = true;
    cases.push_back({"next_month_end", t, t.Date, At(9, 0),
                     "FREQ=MONTHLY;BYMONTHDAY=-1", "20261231T090000",
                     "20270101T000000"});
  }
  {
    Schedule t = Task("Monthly", DateFromCivil(2027, 1, 31), At(9, 0));
    cases.push_back({"next_monthly_31", t, t.Date, At(9, 0), "FREQ=MONTHLY",
                     "20270131T090000", "20270201T000000"});
  }
  {
    Schedule t = Task("Yearly", DateFromCivil(2028, 2, 29), At(9, 0));
    cases.push_back({"next_yearly_feb29", t, t.Date, At(9, 0), "FREQ=YEARLY",
                     "20280229T090000", "20280301T000000"});
  }
  {
    Schedule t = Task("Custom", DateFromCivil(2026, 12, 14), At(23, 0));
    t.Every = 90;
    t.EveryType = "minute(s)";
    cases.push_back({"next_every_90min", t, t.Date, At(23, 30),
                     "FREQ=MINUTELY;INTERVAL=90", "20261214T230000",
                     "20261214T233000"});
  }
  return cases;
}

void Ours(benchmark::State& state, const Case& c) {
  SilentDialogs dialogs;
  Schedule task = c.task;
  for (auto _ : state) {
    task.Date = c.task.Date;
    task.Time = c.task.Time;
    NextOccurrence(task, c.ref_date, c.ref_time, dialogs);
    benchmark::DoNotOptimize(task.Date);
    benchmark::DoNotOptimize(task.Time);
  }
}

icaltimetype LibicalNext(const icalrecurrencetype& rule, icaltimetype start,
                         icaltimetype after) {
  icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
  icalrecur_iterator_set_start(it, after);
  const icaltimetype next = icalrecur_iterator_next(it);
  icalrecur_iterator_free(it);
  return next;
}

void Libical(benchmark::State& state, const Case& c) {
  const icalrecurrencetype rule = icalrecurrencetype_from_string(c.rrule);
  const icaltimetype start = icaltime_from_string(c.dtstart);
  const icaltimetype after = icaltime_from_string(c.after);
  for (auto _ : state) {
    icaltimetype next = LibicalNext(rule, start, after);
    benchmark::DoNotOptimize(next);
  }
}

void FormatDateOurs(benchmark::State& state, const DateLocale& locale) {
  Date date = DateFromCivil(1959, 10, 31);
  for (auto _ : state) {
    std::string text = FormatDate(date, "d3", locale);
    benchmark::DoNotOptimize(text);
    date = date == kLastValidDate ? kFirstValidDate : date + 1;
  }
}

// The C library's way: day number to broken-down time, then strftime.
void FormatDateStrftime(benchmark::State& state) {
  std::time_t when = -321148800;  // 31 October 1959
  for (auto _ : state) {
    std::tm tm;
    gmtime_r(&when, &tm);
    char buffer[32];
    const size_t n = std::strftime(buffer, sizeof buffer, "%b %d,%Y", &tm);
    std::string text(buffer, n);
    benchmark::DoNotOptimize(text);
    when += 86400;
  }
}

// Keeps each benchmark's CPU time per iteration for the ratios (CPU time:
// the machine's cores are often shared with other work).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        ns[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
  }
  std::map<std::string, double> ns;
};

std::string Text(icaltimetype t) { return icaltime_as_ical_string(t); }

}  // namespace
}  // namespace vtsk

int main(int argc, char** argv) {
  using namespace vtsk;
  static const std::vector<Case> cases = Cases();
  static const DateLocale locale = LoadDateLocale("");
  // Show what each side computes, once.
  for (const Case& c : cases) {
    SilentDialogs dialogs;
    Schedule task = c.task;
    NextOccurrence(task, c.ref_date, c.ref_time, dialogs);
    const CivilDate d = SplitDate(task.Date);
    const icaltimetype next = LibicalNext(
        icalrecurrencetype_from_string(c.rrule),
        icaltime_from_string(c.dtstart), icaltime_from_string(c.after));
    std::printf("%-18s ours %04d-%02d-%02d %02d:%02d  libical %s\n", c.name,
                d.year, d.month, d.day, (task.Time - 1) / kOneHour,
                (task.Time - 1) / kOneMinute % 60, Text(next).c_str());
  }
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), Ours,
                                 c);
    benchmark::RegisterBenchmark((std::string("libical/") + c.name).c_str(),
                                 Libical, c);
  }
  benchmark::RegisterBenchmark("ours/format_date_d3", FormatDateOurs, locale);
  benchmark::RegisterBenchmark("strftime/format_date_d3", FormatDateStrftime);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const Case& c : cases) {
    const double ours = reporter.ns[std::string("ours/") + c.name];
    const double peer = reporter.ns[std::string("libical/") + c.name];
    if (ours > 0 && peer > 0)
      std::printf("RATIO %s %.4f\n", c.name, ours / peer);
  }
  const double ours = reporter.ns["ours/format_date_d3"];
  const double peer = reporter.ns["strftime/format_date_d3"];
  if (ours > 0 && peer > 0)
    std::printf("RATIO format_date_d3 %.4f\n", ours / peer);
  benchmark::Shutdown();
  return 0;
}
