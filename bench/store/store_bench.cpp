// The store beside raw SQLite on the same schema and the same files. Each
// case runs twice, "<case>/ours" through Table<Schedule> and "<case>/raw"
// with hand-written statements; the end of the output has one line
// "RATIO <case> <ours/raw>" per case.
//
// The read-only data sets (up to a million tasks) are built once into
// $TMPDIR/vtsk_store_bench and reused by later runs. The writing cases
// (history_copy_*, schedule_delete_*) build their stores once per process,
// one copy for each side, and remove them at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/store/raw_schedule.h"
#include "bench/store/task_dataset.h"
#include "platform/fake/fake_dialogs.h"
#include "store/case_fold.h"
#include "store/open_table.h"
#include "store/relations.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/table.h"
#include "store/table_sql.h"
#include "store/task_numbers.h"

namespace vtsk::bench {
namespace {

namespace fs = std::filesystem;

// The version passed to TasksOnce for every cached data set this benchmark builds.
constexpr int kDatasetVersion = 1;

// Every folder used here lies under this root: the cached read-only sets, the scratch folders of
// store_add_100k and the per-process write sets.
fs::path CacheRoot() { return bench::CacheRoot("vtsk_store_bench"); }

// A store on `folder` with the Schedule table open.
std::unique_ptr<Store> OpenStore(const fs::path& folder) { return OpenBenchStore(folder); }

// Opens VTSK.TPS in `folder` read-write, creating the file if it is absent, and ends the process
// on failure with the path on stderr; every raw case opens its connection here.
sqlite3* OpenRaw(const fs::path& folder) {
  sqlite3* db = nullptr;
  const std::string path = (folder / "VTSK.TPS").string();
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "open %s failed\n", path.c_str());
    std::exit(1);
  }
  // A connection that meets a lock retries for up to five seconds before a statement returns
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db, 5000);
  // The text keys order by the store's collation: any program writing the
  // file registers it.
  CheckRc(db, RegisterFoldCollation(db), "collation");
  CheckRc(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr,
                           nullptr, nullptr),
          "raw pragmas");
  return db;
}

// PREPARE_PERSISTENT hints that the statement will be stepped many times. A failing prepare goes
// to CheckRc labelled with the SQL itself, so the message shows which statement broke.
sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  CheckRc(db, sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr),
          sql.c_str());
  return st;
}

// The fields a generated task carries; the rest stay blank/zero.
void FillTask(Schedule& task, int i) {
  // Worked example for i=1: ID 1, Category "Category 1", Date 80007, Time 7920, enabled; i=3 is
  // the first disabled task.
  task.ID = i;
  task.TaskType = "Run Program";
  task.Category = "Category " + std::to_string(i % 20);
  task.Description = "Task number " + std::to_string(i);
  task.Command = "backup.sh";
  task.ScheduleType = "Day of Week";
  // Dates cycle through 5,000 days from 80000: i=715 gives 80000+5005%5000=80005, so many tasks
  // share a date.
  task.Date = 80000 + (i * 7) % 5000;
  task.Time = 1 + (i * 7919) % 8640000;
  // Every third task is disabled, so the Disabled-first orders below put those tasks after the
  // enabled ones.
  task.Disabled = i % 3 == 0;
  task.Message = "Reminder text";
}

// The same rows in SQL, for building data sets fast. `dups`: groups of
// 1,000 enabled tasks with equal date and time (daily 09:00 tasks).
std::string InsertRowsSql(int rows, bool dups) {
  // With dups, i=1..1000 all get date 80000 and i=1001..2000 get 80001, so 100,000 rows span 100
  // dates, all enabled and at one time.
  const std::string date = dups ? "80000+(i-1)/1000" : "80000+(i*7)%5000";
  const std::string time = dups ? "3240001" : "1+(i*7919)%8640000";
  const std::string disabled = dups ? "0" : "(i%3=0)";
  // A recursive CTE counts i from 1 to `rows` and inserts every task in one statement; columns it
  // does not name take the table's defaults.
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" +
         std::to_string(rows) +
         ") INSERT INTO Schedule(ID,TaskType,Category,Description,Command,ScheduleType,Date,Time,"
         "Disabled,Message) SELECT i,'Run Program','Category '||(i%20),'Task number '||i,"
         "'backup.sh','Day of Week'," + date + "," + time + "," + disabled +
         ",'Reminder text' FROM n";
}

// A cached VTSK.TPS with `rows` tasks.
fs::path Dataset(const std::string& name, int rows, bool dups) {
  // The cache folder comes from `name` alone, while `rows` and `dups` only shape the SQL and the
  // label. Each name here is therefore used with one fixed count (tasks_N, dups_100000, put_1000).
  return TasksOnce(CacheRoot() / name, kDatasetVersion,
                   name + " (" + std::to_string(rows) + " tasks)", [&](Database& db) {
                     Check(db.Exec(InsertRowsSql(rows, dups)), "insert rows");
                   });
}

// --- store_add_100k -------------------------------------------------------

constexpr int kAddRows = 100000;

// Clears and recreates a scratch folder so each add iteration starts without a file; remove_all on
// a folder that is not there removes nothing.
fs::path FreshFolder(const char* name) {
  const fs::path folder = CacheRoot() / "scratch" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void AddOurs(benchmark::State& state) {
  for (auto _ : state) {
    // Setup is untimed: the timed span is the transaction of 100,000 adds alone.
    state.PauseTiming();
    const fs::path folder = FreshFolder("add_ours");
    auto store = OpenStore(folder);
    auto tasks = std::make_unique<Table<Schedule>>(*store);
    state.ResumeTiming();
    // One transaction holds all the adds, as the raw side's BEGIN IMMEDIATE...COMMIT does.
    Check(store->Main().Begin(10), "begin");
    for (int i = 1; i <= kAddRows; ++i) {
      // FillTask writes into the table's rec buffer, which Add then inserts as a new row.
      FillTask(tasks->rec, i);
      Check(tasks->Add(), "add");
    }
    Check(store->Main().Commit(), "commit");
    state.PauseTiming();   // closing (and its checkpoint) is not part of the case
    // The table goes before the store it was built on, then the file is removed untimed.
    tasks.reset();
    store.reset();
    fs::remove_all(folder);
    state.ResumeTiming();
  }
}

void AddRaw(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = FreshFolder("add_raw");
    {
      auto schema = OpenStore(folder);   // the identical schema, made by the store
    }
    // The store is destroyed at the end of the block above, before the raw connection opens the
    // file it made.
    sqlite3* db = OpenRaw(folder);
    Schedule task;
    state.ResumeTiming();
    // The INSERT is prepared inside the timed span. The lambda builds "?1,?2,...,?52"; for
    // example, i=1 adds "?1" and i=2 adds ",?2".
    sqlite3_stmt* insert = Prepare(db, std::string("INSERT INTO Schedule(") + kRawColumns +
                                           ") VALUES(" + [] {
                                             std::string marks;
                                             for (int i = 1; i <= kRawColumnCount; ++i)
                                               marks += (i > 1 ? ",?" : "?") + std::to_string(i);
                                             return marks;
                                           }() + ")");
    // BEGIN IMMEDIATE takes the write lock at once, and all 100,000 inserts share the one commit.
    CheckRc(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "begin");
    for (int i = 1; i <= kAddRows; ++i) {
      FillTask(task, i);
      BindSchedule(insert, task);
      CheckRc(db, sqlite3_step(insert), "insert");
      // Reset readies the statement for the next row; BindSchedule binds all 52 parameters again
      // each time.
      sqlite3_reset(insert);
    }
    CheckRc(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    fs::remove_all(folder);
    state.ResumeTiming();
  }
}

// --- first due --------------------------------------------------------------

fs::path FirstDueSet(int rows) {
  // One set per size: tasks_1000, tasks_100000 or tasks_1000000. The walk-by-date and get cases
  // share the 100,000 one.
  return Dataset("tasks_" + std::to_string(rows), rows, false);
}

void FirstDueOurs(benchmark::State& state, int rows) {
  auto store = OpenStore(FirstDueSet(rows));
  Table<Schedule> tasks(*store);
  for (auto _ : state) {
    // SetFirst restarts at the start of KeyDateEnabled each iteration, so Next returns the same
    // first due task every time.
    tasks.SetFirst(Schedule::KeyDateEnabled);
    Check(tasks.Next(), "first due");
    benchmark::DoNotOptimize(tasks.rec.ID);
  }
}

void FirstDueRaw(benchmark::State& state, int rows) {
  sqlite3* db = OpenRaw(FirstDueSet(rows));
  // The NOT(...) clause leaves out only rows whose Disabled, Date and Time are all zero. With
  // Disabled first in ORDER BY, enabled tasks (0) come before disabled ones, and LIMIT 1 takes the
  // earliest.
  sqlite3_stmt* first = Prepare(
      db, std::string("SELECT rowid,row_version,") + kRawColumns +
              " FROM Schedule WHERE NOT (Disabled=0 AND Date=0 AND Time=0)"
              " ORDER BY Disabled,Date,Time LIMIT 1");
  Schedule task;
  for (auto _ : state) {
    CheckRc(db, sqlite3_step(first), "first due");
    ReadSchedule(first, task);
    // Reset without finalize, so the next iteration steps the same prepared statement from its
    // first row again.
    sqlite3_reset(first);
    benchmark::DoNotOptimize(task.ID);
  }
  sqlite3_finalize(first);
  sqlite3_close(db);
}

// --- walks ------------------------------------------------------------------

void WalkOurs(benchmark::State& state, const fs::path& folder, Schedule::Key key) {
  auto store = OpenStore(folder);
  Table<Schedule> tasks(*store);
  std::int64_t rows = 0;
  for (auto _ : state) {
    // Each iteration walks the whole key from its start; `rows` sums the records over all
    // iterations.
    tasks.SetFirst(key);
    while (tasks.Next().ok()) ++rows;
  }
  // kAvgIterations divides the sum by the iteration count: ten walks of 100,000 rows give
  // 1,000,000 and report 100,000.
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void WalkRaw(benchmark::State& state, const fs::path& folder, const char* order) {
  sqlite3* db = OpenRaw(folder);
  // `order` supplies the filter and ORDER BY, so the same function walks either key.
  sqlite3_stmt* walk = Prepare(db, std::string("SELECT rowid,row_version,") + kRawColumns +
                                       " FROM Schedule WHERE " + order);
  Schedule task;
  std::int64_t rows = 0;
  for (auto _ : state) {
    // The loop stops at the first result other than SQLITE_ROW, then reset lets the next iteration
    // walk again from the top.
    while (sqlite3_step(walk) == SQLITE_ROW) {
      ReadSchedule(walk, task);
      ++rows;
    }
    sqlite3_reset(walk);
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
  sqlite3_finalize(walk);
  sqlite3_close(db);
}

// rowid breaks ties between equal Date and Time, so rows in a tie come in rowid order and every
// walk sees one fixed order.
constexpr const char* kByDate = "NOT (Date=0 AND Time=0) ORDER BY Date,Time,rowid";
// Disabled leads the order, so every enabled task comes before any disabled one.
constexpr const char* kByDateEnabled =
    "NOT (Disabled=0 AND Date=0 AND Time=0) ORDER BY Disabled,Date,Time,rowid";

void WalkOursByDate(benchmark::State& state) {
  WalkOurs(state, FirstDueSet(100000), Schedule::KeyDate);
}
void WalkRawByDate(benchmark::State& state) { WalkRaw(state, FirstDueSet(100000), kByDate); }
// In the dups set every 1,000 tasks share Disabled, Date and Time, so within each group the rowid
// tie-break alone decides the order.
void WalkDupsOurs(benchmark::State& state) {
  WalkOurs(state, Dataset("dups_100000", 100000, true), Schedule::KeyDateEnabled);
}
void WalkDupsRaw(benchmark::State& state) {
  WalkRaw(state, Dataset("dups_100000", 100000, true), kByDateEnabled);
}

// --- get and put ------------------------------------------------------------

void GetOurs(benchmark::State& state) {
  auto store = OpenStore(FirstDueSet(100000));
  Table<Schedule> tasks(*store);
  int i = 0;
  for (auto _ : state) {
    // IDs step by 7919 modulo 100,000: i=0 gives 1, i=1 gives 7920, i=2 gives 15839. Because 7919
    // shares no factor with 100,000, the first 100,000 iterations read each ID once.
    tasks.rec.ID = 1 + (i++ * 7919) % 100000;
    // Get looks the record up by KeyID, using the ID just set in rec.
    Check(tasks.Get(Schedule::KeyID), "get");
    benchmark::DoNotOptimize(tasks.rec.Date);
  }
}

void GetRaw(benchmark::State& state) {
  sqlite3* db = OpenRaw(FirstDueSet(100000));
  sqlite3_stmt* get = Prepare(
      db, std::string("SELECT rowid,row_version,") + kRawColumns +
              " FROM Schedule INDEXED BY Schedule_KeyID WHERE NOT (ID=0) AND ID=?1");
  // The key is a partial index; naming it keeps SQLite from preparing the
  // statement again for each bound value (as it does to decide whether
  // ID=?1 implies the index's condition).
  Schedule task;
  int i = 0;
  for (auto _ : state) {
    // The same ID sequence as GetOurs, so both sides read the same rows in the same order.
    sqlite3_bind_int64(get, 1, 1 + (i++ * 7919) % 100000);
    CheckRc(db, sqlite3_step(get), "get");
    ReadSchedule(get, task);
    sqlite3_reset(get);
    benchmark::DoNotOptimize(task.Date);
  }
  sqlite3_finalize(get);
  sqlite3_close(db);
}

// A small set of 1,000 tasks for the two put cases.
fs::path PutSet() { return Dataset("put_1000", 1000, false); }

void PutOurs(benchmark::State& state) {
  auto store = OpenStore(PutSet());
  Table<Schedule> tasks(*store);
  // Task 500 is read once; every iteration then writes the same record back with a new
  // description.
  tasks.rec.ID = 500;
  Check(tasks.Get(Schedule::KeyID), "get");
  int i = 0;
  for (auto _ : state) {
    // Alternating texts make each put change the row: i=0 writes "Changed twice" and i=1 writes
    // "Changed once".
    tasks.rec.Description = (i++ & 1) ? "Changed once" : "Changed twice";
    Check(tasks.Put(), "put");
  }
}

void PutRaw(benchmark::State& state) {
  sqlite3* db = OpenRaw(PutSet());
  sqlite3_stmt* get = Prepare(
      db, std::string("SELECT rowid,row_version,") + kRawColumns + " FROM Schedule WHERE ID=501");
  // Another row than ours: each side keeps its own row version.
  Schedule task;
  CheckRc(db, sqlite3_step(get), "get");
  // rowid and row_version are read once; from here on the version is tracked in this function, not
  // read again.
  const std::int64_t rowid = sqlite3_column_int64(get, 0);
  std::int64_t version = sqlite3_column_int64(get, 1);
  ReadSchedule(get, task);
  sqlite3_finalize(get);
  std::string assignments;
  // "User"=?1,"ID"=?2,... in the table's column order.
  std::string columns = kRawColumns;
  int index = 1;
  for (std::size_t start = 0; start < columns.size();) {
    std::size_t end = columns.find(',', start);
    if (end == std::string::npos) end = columns.size();
    if (!assignments.empty()) assignments += ",";
    assignments += columns.substr(start, end - start) + "=?" + std::to_string(index++);
    start = end + 1;
  }
  // ?53 and ?54 follow the 52 field marks. The UPDATE bumps row_version itself and matches only
  // while the bound version is still current.
  sqlite3_stmt* update = Prepare(db, "UPDATE Schedule SET " + assignments +
                                         ",row_version=row_version+1 WHERE rowid=?53 AND "
                                         "row_version=?54");
  int i = 0;
  for (auto _ : state) {
    task.Description = (i++ & 1) ? "Changed once" : "Changed twice";
    BindSchedule(update, task);
    sqlite3_bind_int64(update, 53, rowid);
    sqlite3_bind_int64(update, 54, version);
    CheckRc(db, sqlite3_step(update), "put");
    sqlite3_reset(update);
    // With a stale version the WHERE matches no row and sqlite3_changes reports 0, which ends the
    // process.
    if (sqlite3_changes(db) != 1) {
      std::fprintf(stderr, "raw put changed nothing\n");
      std::exit(1);
    }
    // Mirrors the +1 in the UPDATE, so the next iteration's ?54 matches the stored version.
    ++version;
  }
  sqlite3_finalize(update);
  sqlite3_close(db);
}

// --- history_copy_* and schedule_delete_* ------------------------------------
//
// Stores of n tasks, each with two script items and a contact link, made
// once per process with prepared raw inserts in one transaction (keys built
// after the rows). Our side and the raw side each work on a copy of their
// own. The raw side is what a program using SQLite directly would write on
// the same schema: statements that name their index's condition, child rows
// removed explicitly (its copy has no trigger).

struct WriteSet {
  // `ours` holds the store built through the store's own schema; `raw` holds a byte copy of it
  // with the two removal triggers dropped (see WriteSetOf).
  fs::path ours;
  fs::path raw;
};

// The process id in the folder name keeps two concurrent runs apart; main removes this folder
// after the run.
fs::path WriteRoot() { return CacheRoot() / ("writes_" + std::to_string(::getpid())); }

// Runs SQL text that may hold several statements, ending the process through CheckRc on failure
// with the SQL as its label.
void Exec(sqlite3* db, const std::string& sql) {
  CheckRc(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), sql.c_str());
}

void BuildWriteBase(const fs::path& folder, int tasks) {
  fs::create_directories(folder);
  { auto schema = OpenStore(folder); }   // every table, key and trigger, made by the store
  sqlite3* db = OpenRaw(folder);
  // The keys of the three tables, dropped while the rows go in.
  std::vector<std::string> names, keys;
  // Indexes with NULL sql are the ones SQLite makes for UNIQUE or PRIMARY KEY constraints. Those
  // cannot be dropped, so only created keys are listed.
  sqlite3_stmt* list = Prepare(db,
                               "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql "
                               "IS NOT NULL AND tbl_name IN ('Schedule','Scripting','Link')");
  while (sqlite3_step(list) == SQLITE_ROW) {
    // Names and CREATE texts are copied into strings before finalize, since the column pointers
    // stop being valid then.
    names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
  }
  sqlite3_finalize(list);
  Exec(db, "BEGIN IMMEDIATE");
  // The indexes are dropped inside the transaction, so the rows go in without index upkeep.
  for (const std::string& name : names) Exec(db, "DROP INDEX " + QuoteName(name));
  std::string marks;
  for (int i = 1; i <= kRawColumnCount; ++i) marks += (i > 1 ? ",?" : "?") + std::to_string(i);
  sqlite3_stmt* task_insert =
      Prepare(db, std::string("INSERT INTO Schedule(") + kRawColumns + ") VALUES(" + marks + ")");
  sqlite3_stmt* item_insert = Prepare(
      db, "INSERT INTO Scripting(ID,Sequence,Action,Keystrokes) VALUES(?1,?2,'Send Keystrokes',"
          "'backup{Enter}')");
  sqlite3_stmt* link_insert = Prepare(db, "INSERT INTO Link(ID,ClientID) VALUES(?1,?2)");
  Schedule task;
  for (int i = 1; i <= tasks; ++i) {
    FillTask(task, i);
    BindSchedule(task_insert, task);
    CheckRc(db, sqlite3_step(task_insert), "task");
    sqlite3_reset(task_insert);
    // Two script items per task, Sequence 1 and 2, both sending the same keystrokes.
    for (int sequence : {1, 2}) {
      sqlite3_bind_int(item_insert, 1, i);
      sqlite3_bind_int(item_insert, 2, sequence);
      CheckRc(db, sqlite3_step(item_insert), "item");
      sqlite3_reset(item_insert);
    }
    sqlite3_bind_int(link_insert, 1, i);
    // ClientID cycles through 1..1000: i=1 gives 2, i=999 gives 1000, i=1000 gives 1.
    sqlite3_bind_int(link_insert, 2, 1 + i % 1000);
    CheckRc(db, sqlite3_step(link_insert), "link");
    sqlite3_reset(link_insert);
  }
  sqlite3_finalize(task_insert);
  sqlite3_finalize(item_insert);
  sqlite3_finalize(link_insert);
  // Each key is rebuilt from its saved CREATE text after all rows are in, still before the commit.
  for (const std::string& key : keys) Exec(db, key);
  Exec(db, "COMMIT");
  // TRUNCATE moves the WAL into VTSK.TPS and empties it, so copying VTSK.TPS alone in WriteSetOf
  // carries every row.
  Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  sqlite3_close(db);
}

const WriteSet& WriteSetOf(int tasks) {
  // One set per task count per process. Later calls for the same count return the set built first,
  // so all repetitions keep writing the same copies.
  static std::map<int, WriteSet> sets;
  auto found = sets.find(tasks);
  if (found != sets.end()) return found->second;
  const fs::path root = WriteRoot() / std::to_string(tasks);
  // Clears whatever lies at this folder before the build.
  fs::remove_all(root);
  WriteSet set{root / "ours", root / "raw"};
  std::fprintf(stderr, "building a store of %d tasks with their script items and links...\n",
               tasks);
  BuildWriteBase(set.ours, tasks);
  fs::create_directories(set.raw);
  // The raw copy is a byte copy of the store's file, so both sides start with the same rows and
  // keys.
  fs::copy_file(set.ours / "VTSK.TPS", set.raw / "VTSK.TPS");
  sqlite3* raw = OpenRaw(set.raw);
  Exec(raw, "DROP TRIGGER IF EXISTS Schedule_RemoveChildren");
  Exec(raw, "DROP TRIGGER IF EXISTS Schedule_RemoveBlankChildren");
  sqlite3_close(raw);
  // std::map keeps references valid as other sizes are added, so the returned reference stays good
  // for the life of the process.
  return sets.emplace(tasks, set).first->second;
}

// A history copy: the next task number, then the copy added, in one
// transaction (as the due scan writes it).
void HistoryCopyOurs(benchmark::State& state, int tasks) {
  auto store = OpenStore(WriteSetOf(tasks).ours);
  Database& db = store->Main();
  Table<Schedule> copies(*store);
  Schedule original;
  FillTask(original, 1);
  for (auto _ : state) {
    Check(db.Begin(10), "begin");
    std::int32_t id = 0;
    // The number and the add share one transaction, begun before both and committed after them.
    Check(NextScheduleId(db, &id), "number");
    // Each copy starts from the same original, then takes the new number and is marked Disabled
    // and Completed.
    copies.rec = original;
    copies.rec.ID = id;
    copies.rec.Disabled = true;
    copies.rec.Completed = true;
    Check(copies.Add(), "add");
    Check(db.Commit(), "commit");
  }
}

void HistoryCopyRaw(benchmark::State& state, int tasks) {
  sqlite3* db = OpenRaw(WriteSetOf(tasks).raw);
  // max(ID)+1 gives the next number: with 1,000 tasks the first copy gets 1001 and the next 1002.
  // An empty table gives NULL, read as 0, so the first number would be 1.
  sqlite3_stmt* highest =
      Prepare(db, "SELECT max(ID) FROM Schedule WHERE NOT (\"ID\"=0)");   // by the key
  std::string marks;
  for (int i = 1; i <= kRawColumnCount; ++i) marks += (i > 1 ? ",?" : "?") + std::to_string(i);
  sqlite3_stmt* insert =
      Prepare(db, std::string("INSERT INTO Schedule(") + kRawColumns + ") VALUES(" + marks + ")");
  // BEGIN and COMMIT are prepared once and stepped each iteration rather than parsed again.
  sqlite3_stmt* begin = Prepare(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* commit = Prepare(db, "COMMIT");
  Schedule copy;
  FillTask(copy, 1);
  copy.Disabled = true;
  copy.Completed = true;
  for (auto _ : state) {
    CheckRc(db, sqlite3_step(begin), "begin");
    sqlite3_reset(begin);
    CheckRc(db, sqlite3_step(highest), "max");
    copy.ID = static_cast<std::int32_t>(sqlite3_column_int64(highest, 0) + 1);
    sqlite3_reset(highest);
    BindSchedule(insert, copy);
    CheckRc(db, sqlite3_step(insert), "insert");
    sqlite3_reset(insert);
    CheckRc(db, sqlite3_step(commit), "commit");
    sqlite3_reset(commit);
  }
  for (sqlite3_stmt* st : {highest, insert, begin, commit}) sqlite3_finalize(st);
  sqlite3_close(db);
}

// Removing one task with its script items and link. Each side removes
// tasks of its own copy from the first on, one per iteration.
void ScheduleDeleteOurs(benchmark::State& state, int tasks) {
  // The next ID survives across calls and is kept per store size, so the three runs of 300 remove
  // IDs 1 to 900, each one a fresh task.
  static std::map<int, int> next_of;
  int& next = next_of[tasks];
  auto store = OpenStore(WriteSetOf(tasks).ours);
  Table<Schedule> schedule(*store);
  FakeDialogs dialogs;
  for (auto _ : state) {
    schedule.rec.ID = ++next;
    // Get loads the task by ID into rec, the record RelationalDelete then removes.
    Check(schedule.Get(Schedule::KeyID), "get");
    Check(RelationalDelete(schedule, dialogs), "delete");
  }
}

void ScheduleDeleteRaw(benchmark::State& state, int tasks) {
  static std::map<int, int> next_of;
  int& next = next_of[tasks];
  sqlite3* db = OpenRaw(WriteSetOf(tasks).raw);
  // Each statement names its key (see GetRaw).
  sqlite3_stmt* get =
      Prepare(db, std::string("SELECT rowid,row_version,") + kRawColumns +
                      " FROM Schedule INDEXED BY Schedule_KeyID WHERE NOT (\"ID\"=0) AND ID=?1");
  sqlite3_stmt* items = Prepare(db,
                                "DELETE FROM Scripting INDEXED BY Scripting_KeyID WHERE ID=?1 AND "
                                "NOT (\"ID\"=0 AND \"Sequence\"=0)");
  sqlite3_stmt* links = Prepare(db,
                                "DELETE FROM Link INDEXED BY Link_KeySchedule WHERE ID=?1 AND "
                                "NOT (\"ID\"=0 AND \"ClientID\"=0)");
  sqlite3_stmt* task = Prepare(db, "DELETE FROM Schedule WHERE rowid=?1");
  sqlite3_stmt* begin = Prepare(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* commit = Prepare(db, "COMMIT");
  Schedule row;
  for (auto _ : state) {
    const int id = ++next;
    sqlite3_bind_int(get, 1, id);
    // The task is read before the transaction begins, just as the store side's Get comes before
    // its delete.
    CheckRc(db, sqlite3_step(get), "get");
    const std::int64_t rowid = sqlite3_column_int64(get, 0);
    ReadSchedule(get, row);
    sqlite3_reset(get);
    CheckRc(db, sqlite3_step(begin), "begin");
    sqlite3_reset(begin);
    // The script items and the link go first, then the task itself by the rowid the read returned,
    // all in one transaction.
    for (sqlite3_stmt* children : {items, links}) {
      sqlite3_bind_int(children, 1, id);
      CheckRc(db, sqlite3_step(children), "children");
      sqlite3_reset(children);
    }
    sqlite3_bind_int64(task, 1, rowid);
    CheckRc(db, sqlite3_step(task), "task");
    sqlite3_reset(task);
    CheckRc(db, sqlite3_step(commit), "commit");
    sqlite3_reset(commit);
  }
  for (sqlite3_stmt* st : {get, items, links, task, begin, commit}) sqlite3_finalize(st);
  sqlite3_close(db);
}

void Register() {
  using benchmark::kMicrosecond;
  using benchmark::kMillisecond;
  // Seconds per run, dominated by writing the file: the median of three runs
  // keeps one disturbed run from deciding the ratio.
  benchmark::RegisterBenchmark("store_add_100k/ours", AddOurs)
      ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("store_add_100k/raw", AddRaw)
      ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(kMillisecond);
  // Sizes 1000, 100000 and 1000000 map to the suffixes 1k, 100k and 1m.
  for (int rows : {1000, 100000, 1000000}) {
    const std::string name = rows == 1000 ? "1k" : rows == 100000 ? "100k" : "1m";
    benchmark::RegisterBenchmark(("store_first_due_" + name + "/ours").c_str(), FirstDueOurs, rows)
        ->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(("store_first_due_" + name + "/raw").c_str(), FirstDueRaw, rows)
        ->Unit(kMicrosecond);
  }
  benchmark::RegisterBenchmark("store_walk_100k/ours", WalkOursByDate)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("store_walk_100k/raw", WalkRawByDate)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("store_get_by_id/ours", GetOurs)->Unit(kMicrosecond);
  benchmark::RegisterBenchmark("store_get_by_id/raw", GetRaw)->Unit(kMicrosecond);
  benchmark::RegisterBenchmark("store_put/ours", PutOurs)->Unit(kMicrosecond);
  benchmark::RegisterBenchmark("store_put/raw", PutRaw)->Unit(kMicrosecond);
  benchmark::RegisterBenchmark("store_walk_dups_100k/ours", WalkDupsOurs)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("store_walk_dups_100k/raw", WalkDupsRaw)->Unit(kMillisecond);
  // The write cases run at the same three sizes; each size gets its own write set, built on first
  // use.
  for (int rows : {1000, 100000, 1000000}) {
    const std::string name = rows == 1000 ? "1k" : rows == 100000 ? "100k" : "1m";
    benchmark::RegisterBenchmark(("history_copy_" + name + "/ours").c_str(), HistoryCopyOurs, rows)
        ->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(("history_copy_" + name + "/raw").c_str(), HistoryCopyRaw, rows)
        ->Unit(kMicrosecond);
    // A fixed number of removals, so that the smallest store never runs out
    // of tasks; three runs, the median counts.
    benchmark::RegisterBenchmark(("schedule_delete_" + name + "/ours").c_str(), ScheduleDeleteOurs,
                                 rows)
        ->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(kMicrosecond);
    benchmark::RegisterBenchmark(("schedule_delete_" + name + "/raw").c_str(), ScheduleDeleteRaw,
                                 rows)
        ->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(kMicrosecond);
  }
}

}  // namespace
}  // namespace vtsk::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Registration comes after Initialize has read the flags and before the run.
  vtsk::bench::Register();
  vtsk::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratio lines are printed after every case has run.
  reporter.PrintRatios();
  // The error_code overload keeps a missing write root from throwing at exit.
  std::error_code ignored;
  std::filesystem::remove_all(vtsk::bench::WriteRoot(), ignored);
  benchmark::Shutdown();
  return 0;
}
