// The list machinery beside raw SQLite and a bare QTableView, over a store
// of 1,000,000 tasks. Each case runs twice, "<case>/ours" and "<case>/raw";
// the end of the output has one line "RATIO <case> <ours/raw>" per case.
//
//   browse_page_1m: one page of 25 rows at a random date, read through
//     RecordListModel (cells formatted, as a list shows them) against the
//     raw keyset query for the same 25 rows read into records.
//   browse_open_1m: "View Schedule" (the program's own window, with its
//     four tabs, buttons and state icons) opened on "All by Date" to its
//     first painted page, against the raw query for the rows it reads plus
//     an empty QTableView shown and painted.
//   browse_open_qt_1m: the same window against plain Qt showing the same
//     rows: the raw query, the cells in a QStandardItemModel and a bare
//     QTableView painting them with Qt's own item painting. It shows what
//     painting the page costs at all.
//   list_open_1m: the same list declared on the general list window, against
//     the peer of browse_open_1m.
//
// Every window is 800 by 500 and painted once by grab().
//
// The data set is built once into $TMPDIR/vtsk_browse_bench and reused.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/ratio_reporter.h"
#include "bench/store/raw_schedule.h"
#include "bench/store/task_dataset.h"
#include "engine/date_picture.h"
#include "engine/time_picture.h"
#include "engine/calendar.h"
#include "engine/schedule_refresh.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_sound.h"
#include "shell/form/form_context.h"
#include "shell/list/browse_window.h"
#include "shell/list/record_list_model.h"
#include "shell/list/table_row_source.h"
#include "store/open_table.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/table_sql.h"
#include "tasks/browser_ui/browse_schedule.h"
#include "tests/engine/engine_fakes.h"

namespace vtsk::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000000;
constexpr int kFirstDate = 80000;
constexpr int kDates = 5000;

std::unique_ptr<Store> OpenStore(const fs::path& folder) { return OpenBenchStore(folder); }

// A cached VTSK.TPS with a million tasks.
fs::path Dataset() {
  return TasksOnce(
      CacheRoot("vtsk_browse_bench") / "tasks_1m", 1, "a million tasks",
      [](Database& db) {
        Check(db.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" +
                      std::to_string(kRows) +
                      ") INSERT INTO Schedule(ID,TaskType,Category,Description,Command,ScheduleType,"
                      "Date,Time,Message) SELECT i,'Run Program','Category '||(i%20),'Task number '||i,"
                      "'backup.sh','Day of Week'," + std::to_string(kFirstDate) + "+(i*7)%" +
                      std::to_string(kDates) + ",1+(i*7919)%8640000,'Reminder text' FROM n"),
              "insert rows");
      });
}

// The columns of the schedule's date list.
std::vector<CellText<Schedule>> Cells() {
  static const DateLocale dates = DateLocale::Classic();
  static const TimeLocale times = TimeLocale::Classic();
  return {
      [](const Schedule& s) { return FormatDatePicture(s.Date, 3, dates); },
      [](const Schedule& s) { return FormatTimePicture(s.Time, 3, times); },
      [](const Schedule& s) { return s.Description; },
      [](const Schedule& s) { return s.Category; },
      [](const Schedule& s) { return s.TaskType; },
  };
}

std::string DateText(int date) { return FormatDatePicture(date, 3, DateLocale::Classic()); }

// --- browse_page_1m -------------------------------------------------------

void BM_browse_page_1m_ours(benchmark::State& state) {
  auto store = OpenStore(Dataset());
  Schedule none;
  TableRowSource<Schedule> source(store->Main(), Schedule::KeyDate, Cells(), none, 0,
                                  [](Schedule& at, std::string_view text) {
                                    Date date = 0;
                                    if (ParseDatePicture(text, 3, DateLocale::Classic(), &date).ok())
                                      at.Date = date;
                                  });
  RecordListModel model({"Date", "Time", "Description", "Category", "Type"}, {});
  model.SetPageSize(25, 0);
  model.SetSource(&source);
  std::mt19937 random(42);
  std::vector<std::string> dates;
  for (int i = 0; i < 1024; ++i) dates.push_back(DateText(kFirstDate + random() % kDates));
  std::size_t i = 0;
  for (auto _ : state) {
    int row = -1;
    Check(model.ShowAt(dates[i++ % dates.size()], &row), "page");
    if (model.rowCount() != 25) std::exit(2);
    benchmark::DoNotOptimize(model.data(model.index(24, 2)));
  }
}

void BM_browse_page_1m_raw(benchmark::State& state) {
  const fs::path folder = Dataset();
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder / "VTSK.TPS").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  const std::string sql = std::string("SELECT rowid,row_version,") + kRawColumns +
                          " FROM Schedule WHERE NOT (Date=0 AND Time=0) AND (Date,Time)>=(?1,?2)"
                          " ORDER BY Date,Time,rowid LIMIT 25";
  if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  std::mt19937 random(42);
  std::vector<int> dates;
  for (int i = 0; i < 1024; ++i) dates.push_back(kFirstDate + random() % kDates);
  std::vector<Schedule> page(25);
  std::size_t i = 0;
  for (auto _ : state) {
    sqlite3_bind_int64(st, 1, dates[i++ % dates.size()]);
    sqlite3_bind_int64(st, 2, 0);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ReadSchedule(st, page[n++]);
    sqlite3_reset(st);
    if (n != 25) std::exit(2);
    benchmark::DoNotOptimize(page[24].Description);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// --- browse_open_1m, browse_open_qt_1m, list_open_1m -----------------------

// The engine's seams, all fakes: nothing here runs a task.
struct FakeSeams {
  FakeClock clock{MakeDate(1, 1, 2020), 1};
  FakeDialogs dialogs;
  FakeShell shell;
  FakeSound sound;
  FakeFrame frame;
  RecordingEventLog log;
  FakeReminders reminders;
  FakeTaskScripts scripts;
  FakeWindowMonitor monitor;
  ScheduleRefresh refresh;
  EngineSeams seams{clock, dialogs, shell, sound, frame, log, reminders, scripts, monitor, refresh};
};

// Shows `window` at the size every case uses and paints it once.
void ShowAndPaint(QWidget& window) {
  window.resize(800, 500);
  window.show();
  benchmark::DoNotOptimize(window.grab());
}

BrowseSchedule* OpenAllByDate(Store& store, FormContext& context, FakeSeams& fakes) {
  BrowseScheduleOptions options;
  options.full_schedule = true;
  return new BrowseSchedule(store, context, fakes.seams, options, {});
}

void OpenViewSchedule(benchmark::State& state) {
  auto store = OpenStore(Dataset());
  FakeSeams fakes;
  FormContext context{fakes.dialogs, "/dev/null/POSITION.INI"};
  for (auto _ : state) {
    BrowseSchedule* window = OpenAllByDate(*store, context, fakes);
    ShowAndPaint(*window);
    delete window;
  }
}

// The rows "View Schedule" reads to open: the peers read as many.
int RowsReadOnOpening() {
  static const int rows = [] {
    auto store = OpenStore(Dataset());
    FakeSeams fakes;
    FormContext context{fakes.dialogs, "/dev/null/POSITION.INI"};
    BrowseSchedule* window = OpenAllByDate(*store, context, fakes);
    ShowAndPaint(*window);
    const int read = static_cast<int>(window->model().RowsRead());
    delete window;
    std::fprintf(stderr, "View Schedule reads %d rows to open\n", read);
    return read;
  }();
  return rows;
}

// The raw keyset query for the first `rows` rows in date order.
class RawFirstRows {
 public:
  explicit RawFirstRows(int rows) : page_(static_cast<std::size_t>(rows)) {
    sqlite3_open_v2((Dataset() / "VTSK.TPS").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    const std::string sql = std::string("SELECT rowid,row_version,") + kRawColumns +
                            " FROM Schedule WHERE NOT (Date=0 AND Time=0)"
                            " ORDER BY Date,Time,rowid LIMIT " + std::to_string(rows);
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) !=
        SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
      std::exit(1);
    }
  }
  ~RawFirstRows() {
    sqlite3_finalize(st_);
    sqlite3_close(db_);
  }
  const std::vector<Schedule>& Read() {
    std::size_t n = 0;
    while (n < page_.size() && sqlite3_step(st_) == SQLITE_ROW) ReadSchedule(st_, page_[n++]);
    sqlite3_reset(st_);
    if (n != page_.size()) std::exit(2);
    return page_;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
  std::vector<Schedule> page_;
};

// The peer the targets are set against: the raw query for the rows the list
// reads, and an empty QTableView.
void OpenEmptyView(benchmark::State& state) {
  RawFirstRows raw(RowsReadOnOpening());
  for (auto _ : state) {
    benchmark::DoNotOptimize(raw.Read().back().Description);
    auto* view = new QTableView;
    ShowAndPaint(*view);
    delete view;
  }
}

// Plain Qt showing the same rows: the raw query, the cells of View
// Schedule's text columns in a QStandardItemModel, a QTableView over it
// with Qt's own item painting.
void OpenPlainQtTable(benchmark::State& state) {
  RawFirstRows raw(RowsReadOnOpening());
  const std::vector<CellText<Schedule>> cells = Cells();
  for (auto _ : state) {
    const std::vector<Schedule>& rows = raw.Read();
    auto* view = new QTableView;
    auto* model = new QStandardItemModel(static_cast<int>(rows.size()), 7, view);
    for (int row = 0; row < model->rowCount(); ++row)
      for (std::size_t column = 0; column < cells.size(); ++column)
        model->setItem(row, static_cast<int>(column) + 1,
                       new QStandardItem(QString::fromStdString(
                           cells[column](rows[static_cast<std::size_t>(row)]))));
    view->setModel(model);
    view->verticalHeader()->hide();
    ShowAndPaint(*view);
    delete view;
  }
}

void BM_list_open_1m_ours(benchmark::State& state) {
  auto store = OpenStore(Dataset());
  FakeDialogs dialogs;
  FormContext context{dialogs, "/dev/null/POSITION.INI"};
  Database* db = &store->Main();
  for (auto _ : state) {
    ListSpec spec;
    spec.procedure = "BrowseSchedule";
    spec.caption = "Schedule";
    spec.columns = {{"Date", 12}, {"Time", 8}, {"Description", 40}, {"Category", 20}, {"Type", 20}};
    spec.pages = {{"All by Date", [db] {
                     return std::make_unique<TableRowSource<Schedule>>(*db, Schedule::KeyDate,
                                                                       Cells());
                   }}};
    auto* window = new BrowseWindow(std::move(spec), context);
    ShowAndPaint(*window);
    delete window;
  }
}

void BM_browse_open_1m_ours(benchmark::State& state) { OpenViewSchedule(state); }
void BM_browse_open_1m_raw(benchmark::State& state) { OpenEmptyView(state); }
void BM_browse_open_qt_1m_ours(benchmark::State& state) { OpenViewSchedule(state); }
void BM_browse_open_qt_1m_raw(benchmark::State& state) { OpenPlainQtTable(state); }
void BM_list_open_1m_raw(benchmark::State& state) { OpenEmptyView(state); }

BENCHMARK(BM_browse_page_1m_ours);
BENCHMARK(BM_browse_page_1m_raw);
BENCHMARK(BM_browse_open_1m_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_browse_open_1m_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_browse_open_qt_1m_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_browse_open_qt_1m_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_list_open_1m_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_list_open_1m_raw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vtsk::bench

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  vtsk::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
