// The engine's share of one timer tick (DueScan + AdvanceWarningScan +
// HistoryExpiry) when nothing is due, beside the raw SQLite query for the
// first enabled row, with 1k, 100k and 1m rows (half of them history
// copies); and the handling of one due daily task end to end.
#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/calendar.h"
#include "engine/engine_options.h"
#include "engine/engine_seams.h"
#include "engine/scheduler.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "store/open_table.h"
#include "store/store.h"
#include "store/table.h"

namespace vtsk {
namespace {

Time HM(int h, int m) { return h * kOneHour + m * kOneMinute + 1; }

class NullLog final : public EventLog {
 public:
  void LogEvent(std::string_view, std::string_view) override { ++events; }
  long events = 0;
};
class NullReminders final : public Reminders {
 public:
  int OpenCount() const override { return 0; }
  void Open(const Reminder&) override {}
};
class NullScripts final : public TaskScripts {
 public:
  void QueueTaskScript(std::int32_t) override {}
  bool HasEntries() const override { return false; }
};
class NullMonitor final : public WindowMonitor {
 public:
  void MonitorStep() override {}
};

// A store with `n` rows: n/2 live daily tasks dated from tomorrow on (their
// warnings in the future too) and n/2 history copies of past occurrences.
struct World {
  explicit World(int n) {
    store = Store::Create("", /*in_memory=*/true);
    for (TableId id : {TableId::kSchedule, TableId::kHolidays, TableId::kScripting,
                       TableId::kLink}) {
      if (!OpenTable(*store, id, {}, dialogs, terminator).ok()) std::abort();
    }
    Database& db = store->Main();
    Table<Schedule> table(db);
    if (!db.Begin(5).ok()) std::abort();
    for (int i = 1; i <= n; ++i) {
      Schedule& s = table.rec;
      s = Schedule();
      s.ID = i;
      s.TaskType = "Run Program";
      s.Description = "Task " + std::to_string(i);
      s.Command = "/usr/bin/true";
      s.ScheduleType = "Custom";
      s.Every = 1;
      s.EveryType = "day(s)";
      s.Time = HM(i % 24, i % 60);
      s.Message = "Reminder text of task " + std::to_string(i);
      if (i % 2 == 0) {   // live
        s.Date = today + 2 + i % 365;   // warnings from tomorrow on
        s.AdvanceWarnDate = s.Date - 1;
        s.AdvanceWarnTime = HM(8, 0);
      } else {            // history copy
        s.Date = today - 1 - i % 365;
        s.Disabled = s.Completed = s.AdvanceWarned = true;
        s.AdvanceWarnDate = s.Date - 1;
        s.AdvanceWarnTime = HM(8, 0);
      }
      if (!table.Add().ok()) std::abort();
    }
    if (!db.Commit().ok()) std::abort();
    frame.minimised = true;   // the usual state: in the tray
    options.HistoryExpires = 400;
    scheduler = std::make_unique<Scheduler>(db, seams(), options);
  }
  EngineSeams seams() {
    return {clock, dialogs, shell, sound, frame, log, reminders, scripts, monitor, refresh};
  }

  Date today = MakeDate(3, 1, 2024);
  FakeClock clock{MakeDate(3, 1, 2024), HM(12, 0)};
  FakeDialogs dialogs;
  FakeTerminator terminator;
  FakeShell shell;
  FakeSound sound;
  FakeFrame frame;
  NullLog log;
  NullReminders reminders;
  NullScripts scripts;
  NullMonitor monitor;
  ScheduleRefresh refresh;
  EngineOptions options;
  std::unique_ptr<Store> store;
  std::unique_ptr<Scheduler> scheduler;
};

World& WorldOf(int n) {
  static std::map<int, std::unique_ptr<World>> worlds;   // built once per size
  auto& w = worlds[n];
  if (!w) w = std::make_unique<World>(n);
  return *w;
}

void BM_RawFirstEnabled(benchmark::State& state) {
  World& world = WorldOf(static_cast<int>(state.range(0)));
  sqlite3* db = world.store->Main().handle();
  sqlite3_stmt* stmt = nullptr;
  const char* sql =
      "SELECT rowid,* FROM \"Schedule\" WHERE NOT (\"Disabled\"=0 AND \"Date\"=0 AND "
      "\"Time\"=0) ORDER BY \"Disabled\",\"Date\",\"Time\" LIMIT 1";
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    std::abort();
  for (auto _ : state) {
    if (sqlite3_step(stmt) != SQLITE_ROW) std::abort();
    // Read the whole row, as the scan reads it into its record.
    std::size_t bytes = 0;
    for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c) {
      if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
        bytes += std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                             sqlite3_column_bytes(stmt, c)).size();
      else
        bytes += sqlite3_column_int64(stmt, c) != 0;
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
}

void BM_TickIdle(benchmark::State& state) {
  World& world = WorldOf(static_cast<int>(state.range(0)));
  world.scheduler->Tick();   // the day's history check happens here, not in the loop
  const long events = world.log.events;
  for (auto _ : state) {
    if (!world.scheduler->Tick().ok()) std::abort();
  }
  if (world.log.events != events || !world.dialogs.shown.empty()) {
    state.SkipWithError("the idle tick did something");
  }
}

// One due daily task handled per iteration: scan, run, reschedule, history
// copy, log line. The clock jumps to the task's next moment each time.
void BM_HandleDueDaily(benchmark::State& state) {
  World world(1000);
  Table<Schedule> table(world.store->Main());
  Schedule& s = table.rec;
  s.ID = 100000;
  s.TaskType = "Run Program";
  s.Description = "Backup";
  s.Command = "/usr/bin/true";
  s.ScheduleType = "Custom";
  s.Every = 1;
  s.EveryType = "day(s)";
  s.Date = world.today;
  s.Time = HM(9, 0);
  if (!table.Add().ok()) std::abort();
  Date due = world.today;
  world.options.HistoryExpires = 0;
  for (auto _ : state) {
    world.clock.Set(due, HM(9, 0));
    if (!world.scheduler->RunDueScan().ok()) std::abort();
    ++due;
  }
  if (world.shell.opened.size() != static_cast<std::size_t>(state.iterations()))
    state.SkipWithError("not one run per iteration");
}

BENCHMARK(BM_RawFirstEnabled)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickIdle)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandleDueDaily)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Collects each run's time per iteration to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times[run.benchmark_name()] = run.GetAdjustedCPUTime();   // steadier on a shared machine
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace
}  // namespace vtsk

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vtsk::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::pair<const char*, const char*> cases[] = {
      {"tick_idle_1k", "1000"}, {"tick_idle_100k", "100000"}, {"tick_idle_1m", "1000000"}};
  for (const auto& [label, n] : cases) {
    const auto ours = reporter.times.find(std::string("BM_TickIdle/") + n);
    const auto peer = reporter.times.find(std::string("BM_RawFirstEnabled/") + n);
    if (ours == reporter.times.end() || peer == reporter.times.end()) continue;
    std::printf("RATIO %s %.2f\n", label, ours->second / peer->second);
  }
  benchmark::Shutdown();
  return 0;
}
