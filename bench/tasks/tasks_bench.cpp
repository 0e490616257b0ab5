// The task rules beside raw SQLite: each case runs "<case>/ours" and
// "<case>/raw" on the same file in the same run; the end of the output has
// one line "RATIO <case> <ours/raw>" per case (CPU time per iteration).
//
//   search_indexed_1m: two criteria over 1,000,000 tasks, a date range (served
//     by the date key) and "contains" on the description, against the same
//     query in SQL on the same index.
//   search_scan_1m: one criterion no key serves ("contains" on the
//     description), against the raw full scan with the same condition.
//   next_dates: the editor's next-dates preview of a task with weekend and
//     holiday exceptions, against the engine's PreviewRuns alone on the same
//     task as stored (the preview adds the exceptions of the date being
//     edited). It must stay far below one frame (16 ms).
//
// The data set is built once into $TMPDIR/vtsk_tasks_bench and reused.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/store/task_dataset.h"
#include "engine/calendar.h"
#include "engine/run_preview.h"
#include "platform/fake/fake_dialogs.h"
#include "store/open_table.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/table_shape.h"
#include "store/table_sql.h"
#include "tasks/next_dates.h"
#include "tasks/schedule_search.h"

namespace vtsk::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kDatasetVersion = 1;
constexpr int kRows = 1000000;
constexpr Date kFirstDate = 80000;   // dates run over 5,000 days from here

fs::path CacheRoot() { return bench::CacheRoot("vtsk_tasks_bench"); }

std::unique_ptr<Store> OpenStore(const fs::path& folder) { return OpenBenchStore(folder); }

// A million tasks: "Task number <i>", dates spread over 5,000 days (200 a
// day), every third disabled.
fs::path Dataset() {
  return TasksOnce(
      CacheRoot() / "search_1m", kDatasetVersion, "a million tasks",
      [](Database& db) {
        Check(db.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" +
                      std::to_string(kRows) +
                      ") INSERT INTO Schedule(ID,TaskType,Category,Description,Command,ScheduleType,"
                      "Date,Time,Disabled,Message) SELECT i,'Run Program','Category '||(i%20),"
                      "'Task number '||i,'backup.sh','Day of Week'," +
                      std::to_string(kFirstDate) +
                      "+(i*7)%5000,1+(i*7919)%8640000,(i%3=0),'Reminder text' FROM n"),
              "insert rows");
      });
}

sqlite3* OpenRaw(const fs::path& folder) {
  sqlite3* db = nullptr;
  const std::string path = (folder / "VTSK.TPS").string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "open %s failed\n", path.c_str());
    std::exit(1);
  }
  CheckRc(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), "wal");
  return db;
}

// --- search -----------------------------------------------------------------

constexpr Date kRangeFirst = kFirstDate + 100;
constexpr Date kRangeLast = kFirstDate + 109;   // ten days: 2,000 tasks

std::vector<Criterion> IndexedCriteria() {
  Criterion range;
  range.field = SearchField::kDate;
  range.match = MatchType::kInside;
  range.number = kRangeFirst;
  range.upper_number = kRangeLast;
  Criterion contains;
  contains.field = SearchField::kDescription;
  contains.match = MatchType::kContains;
  contains.text = "7";
  return {contains, range};
}

std::vector<Criterion> ScanCriteria() {
  Criterion contains;
  contains.field = SearchField::kDescription;
  contains.match = MatchType::kContains;
  contains.text = "99999";
  return {contains};
}

void SearchOurs(benchmark::State& state, std::vector<Criterion> criteria) {
  auto store = OpenStore(Dataset());
  std::size_t matches = 0;
  for (auto _ : state) {
    std::vector<ScheduleSearch::Found> found;
    Check(SearchAll(store->Main(), criteria, &found), "search");
    matches = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(matches);
}

void SearchRaw(benchmark::State& state, const char* sql, bool bind_range) {
  sqlite3* db = OpenRaw(Dataset());
  sqlite3_stmt* st = nullptr;
  CheckRc(db, sqlite3_prepare_v2(db, sql, -1, &st, nullptr), sql);
  std::size_t matches = 0;
  for (auto _ : state) {
    std::vector<ScheduleSearch::Found> found;
    if (bind_range) {
      sqlite3_bind_int64(st, 1, kRangeFirst);
      sqlite3_bind_int64(st, 2, kRangeLast);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      found.push_back({sqlite3_column_int64(st, 0),
                       static_cast<std::int32_t>(sqlite3_column_int64(st, 1))});
    CheckRc(db, rc, "raw search");
    sqlite3_reset(st);
    matches = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["found"] = static_cast<double>(matches);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

void IndexedOurs(benchmark::State& state) { SearchOurs(state, IndexedCriteria()); }
void IndexedRaw(benchmark::State& state) {
  SearchRaw(state,
            "SELECT rowid,ID FROM Schedule INDEXED BY \"Schedule_KeyDate\" "
            "WHERE NOT (\"Date\"=0 AND \"Time\"=0) AND \"Date\" BETWEEN ?1 AND ?2 "
            "AND \"Description\" LIKE '%7%' ORDER BY \"Date\",\"Time\",rowid",
            true);
}
void ScanOurs(benchmark::State& state) { SearchOurs(state, ScanCriteria()); }
void ScanRaw(benchmark::State& state) {
  SearchRaw(state, "SELECT rowid,ID FROM Schedule WHERE \"Description\" LIKE '%99999%'", false);
}

// --- next dates ---------------------------------------------------------------

Schedule PreviewTask() {
  Schedule task;
  task.ID = 1;
  task.TaskType = "Both";
  task.Description = "Weekly review";
  task.ScheduleType = "Day of Week";
  task.Saturday = true;
  task.Wednesday = true;
  task.Date = MakeDate(3, 2, 2024);   // a Saturday
  task.Time = 360001 * 9;
  task.ExceptWeekends = true;
  task.ExceptHolidays = true;
  task.ShiftType = "Next Day";
  return task;
}

std::vector<Holidays> PreviewHolidays() {
  std::vector<Holidays> rows;
  for (int i = 0; i < 40; ++i) {
    Holidays h;
    h.HolidayDate = MakeDate(1, 1, 2024) + i * 9;
    h.Annual = i % 2 == 0;
    rows.push_back(h);
  }
  return rows;
}

void NextDatesOurs(benchmark::State& state) {
  const Schedule task = PreviewTask();
  const std::vector<Holidays> holidays = PreviewHolidays();
  for (auto _ : state) {
    auto moments = NextDates(task, holidays, {MakeDate(3, 1, 2024), 1});
    benchmark::DoNotOptimize(moments.data());
  }
}

void NextDatesRaw(benchmark::State& state) {
  // The same task as OK stores it: passed over, with its copy on Monday.
  Schedule stored = PreviewTask();
  stored.SkipNextTime = true;
  Schedule copy = PreviewTask();
  copy.ScheduleType = "Once";
  copy.Date += 2;
  const std::vector<Holidays> holidays = PreviewHolidays();
  FakeDialogs dialogs;
  for (auto _ : state) {
    std::vector<RunMoment> moments;
    PreviewRuns(stored, copy, holidays, MakeDate(3, 1, 2024), kNextDatesShown, dialogs,
                [&moments](const RunMoment& m) { moments.push_back(m); });
    benchmark::DoNotOptimize(moments.data());
  }
}

void Register() {
  using benchmark::kMicrosecond;
  using benchmark::kMillisecond;
  benchmark::RegisterBenchmark("search_indexed_1m/ours", IndexedOurs)->Unit(kMicrosecond);
  benchmark::RegisterBenchmark("search_indexed_1m/raw", IndexedRaw)->Unit(kMicrosecond);
  benchmark::RegisterBenchmark("search_scan_1m/ours", ScanOurs)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("search_scan_1m/raw", ScanRaw)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("next_dates/ours", NextDatesOurs)->Unit(kMicrosecond);
  benchmark::RegisterBenchmark("next_dates/raw", NextDatesRaw)->Unit(kMicrosecond);
}

}  // namespace
}  // namespace vtsk::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vtsk::bench::Register();
  vtsk::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
