// The task editor over a store of 1,000,000 tasks. Each case runs as
// "<case>_ours" and "<case>_raw"; the end of the output has one line
// "RATIO <case> <ours/raw>" per case.
//
//   editor_open_1m: the editor opened on a task in the middle of the table,
//     to its first paint, against the raw query for that row plus a bare
//     QDialog holding as many widgets of the same kinds on five tabs.
//   editor_preview_frame: one edit of the time entry with the next-dates
//     preview recomputed and the window repainted, in wall-clock time,
//     against one frame (1/60 s): below 1 means the preview keeps up with
//     the screen. It has no raw peer: the frame is the bound.
//
// The data set is built once into $TMPDIR/vtsk_editor_bench and reused.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/store/raw_schedule.h"
#include "bench/store/task_dataset.h"
#include "engine/calendar.h"
#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_file_dialogs.h"
#include "platform/fake/fake_sound.h"
#include "store/open_table.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/table_sql.h"
#include "tasks/ui/update_schedule.h"

namespace vtsk::bench {
namespace {

namespace fs = std::filesystem;

// Times the task editor over a store of a million tasks against a hand-built baseline, with the
// store built once by TasksOnce and reused. Each "ours" case makes an Editing bundle that opens
// the store with kTables and fakes for dialogs, files, sound and clock, then opens UpdateSchedule
// on the middle row. The raw case reads the same row through a prepared SQLite statement and fills
// a bare QDialog with the widget counts from its pages table. RatioReporter keeps CPU and wall
// times by function name, and main prints the ratios only after every run has finished.
constexpr int kRows = 1000000;
constexpr int kFirstDate = 80000;
// With Date = kFirstDate+(i*7)%kDates and 7 sharing no factor with 5000, every 5,000 consecutive
// rows cover each day once, so 1,000,000 rows give 200 tasks a day.
constexpr int kDates = 5000;
// One frame at 60 Hz, about 16.67 ms; PrintRatios multiplies it by 1000 because the times it
// compares against are in milliseconds.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Passed both to TasksOnce and to OpenBenchStore, so the built folder and each later open cover
// the same tables.
constexpr std::initializer_list<TableId> kTables = {TableId::kSchedule, TableId::kHolidays,
                                                    TableId::kCategories, TableId::kScripting,
                                                    TableId::kLink, TableId::kTagFile};

std::unique_ptr<Store> OpenStore(const fs::path& folder) { return OpenBenchStore(folder, kTables); }

// A cached store with a million tasks.
fs::path Dataset() {
  // The 1 goes into the ready marker's name; a change to the fill below needs a new number, or the
  // old cached folder is reused as it is.
  return TasksOnce(
      CacheRoot("vtsk_editor_bench") / "tasks_1m", 1, "a million tasks",
      [](Database& db) {
        // Row i = 500000, for example, gets Date 80000 + 3500000 % 5000 = 80000 and Time 1 +
        // 3959500000 % 8640000 = 2380001.
        Check(db.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" +
                      std::to_string(kRows) +
                      ") INSERT INTO Schedule(ID,TaskType,Category,Description,Command,ScheduleType,"
                      "Monday,Friday,Every,EveryType,ExceptWeekends,ShiftType,"
                      "Date,Time,Message) SELECT i,'Both','Category '||(i%20),'Task number '||i,"
                      "'backup.sh','Day of Week',1,1,1,'hour(s)',1,'Next Day'," +
                      std::to_string(kFirstDate) + "+(i*7)%" + std::to_string(kDates) +
                      ",1+(i*7919)%8640000,'Reminder text' FROM n"),
              "insert rows");
        // With i%20 in the names this yields 20 rows, "Category 0" through "Category 19".
        Check(db.Exec("INSERT INTO Categories(Category) SELECT DISTINCT Category FROM Schedule"),
              "categories");
      },
      kTables);
}

// Both the ours and raw cases use this rowid, so both load the same record.
std::int64_t MiddleRow() { return kRows / 2; }

// Members are built in declaration order, and context binds references to store, form, files,
// sound and clock, so all of them must stay declared above it.
struct Editing {
  std::unique_ptr<Store> store = OpenStore(Dataset());
  FakeDialogs dialogs;
  FormContext form{dialogs, "/dev/null/POSITION.INI"};
  FakeFileDialogs files;
  FakeSound sound;
  FakeClock clock{MakeDate(1, 1, 2020), 1};
  EditorContext context{*store, form, files, sound, clock, {}, {}, {}};
};

// --- editor_open_1m ---------------------------------------------------------

void BM_editor_open_1m_ours(benchmark::State& state) {
  // Built outside the timed loop, so opening the store, and any first build of the data set, is
  // not measured.
  Editing editing;
  for (auto _ : state) {
    // Each iteration opens, paints and deletes one editor; exit code 2 marks a failed open.
    UpdateSchedule* editor = UpdateSchedule::Open(
        {EditRequest::kChange, MiddleRow(), {}, 0, {}}, editing.context);
    if (editor == nullptr) std::exit(2);
    // grab renders the widget into a pixmap, forcing layout and painting as a first show would.
    benchmark::DoNotOptimize(editor->grab());
    delete editor;
  }
}

// The same kinds and numbers of widgets as the editor, on five tabs.
QDialog* BareEditor(const Schedule& task) {
  // Every widget below ends up owned by the dialog through layouts and tabs, so deleting the
  // dialog frees them all.
  auto* dialog = new QDialog;
  auto* layout = new QVBoxLayout(dialog);
  auto* tabs = new QTabWidget(dialog);
  layout->addWidget(tabs);
  struct Counts {
    int radios, checks, edits, buttons, labels, boxes;
  };
  // Columns follow Counts: radios, checks, edits, buttons, labels, boxes; rows follow names, so
  // "&When" gets 12+13+5+3+12+4 = 49 widgets plus the list.
  const Counts pages[] = {{4, 0, 1, 0, 2, 1},
                          {0, 0, 2, 2, 6, 0},
                          {0, 0, 0, 0, 2, 0},
                          {12, 13, 5, 3, 12, 4},
                          {0, 6, 1, 2, 1, 0}};
  const char* names[] = {"&Task", "&Command", "&Message", "&When", "&Advanced"};
  for (int p = 0; p < 5; ++p) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    auto put = [&](QWidget* widget) {
      // Fills columns of 14 rows each: widget 20 lands at row 6, column 1.
      grid->addWidget(widget, row % 14, row / 14);
      ++row;
    };
    for (int i = 0; i < pages[p].boxes; ++i) put(new QGroupBox("Group"));
    for (int i = 0; i < pages[p].radios; ++i) put(new QRadioButton("Display Message"));
    for (int i = 0; i < pages[p].checks; ++i) put(new QCheckBox("Wednesday"));
    for (int i = 0; i < pages[p].edits; ++i) put(new QLineEdit(QString::fromStdString(task.Description)));
    for (int i = 0; i < pages[p].buttons; ++i) put(new QPushButton("&Browse"));
    for (int i = 0; i < pages[p].labels; ++i) put(new QLabel("Next Date to Perform Task:"));
    if (p == 0) put(new QComboBox);
    if (p == 2) put(new QPlainTextEdit(QString::fromStdString(task.Message)));
    if (p == 3) {
      auto* list = new QListWidget;
      for (int i = 0; i < 5; ++i) list->addItem("Mon MAR 4,2024  10:00AM");
      put(list);
    }
    tabs->addTab(page, names[p]);
  }
  layout->addWidget(new QPushButton("&OK"));
  layout->addWidget(new QPushButton("Cancel"));
  return dialog;
}

void BM_editor_open_1m_raw(benchmark::State& state) {
  const fs::path folder = Dataset();
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder / "VTSK.TPS").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  const std::string sql =
      std::string("SELECT rowid,row_version,") + kRawColumns + " FROM Schedule WHERE rowid=?";
  // The persistent flag tells SQLite the statement will be stepped many times.
  sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  Schedule task;
  for (auto _ : state) {
    // Bound every pass and reset after the single step; without the reset the next step would move
    // past the row and return SQLITE_DONE, ending the run with code 3.
    sqlite3_bind_int64(st, 1, MiddleRow());
    if (sqlite3_step(st) != SQLITE_ROW) std::exit(3);
    ReadSchedule(st, task);
    sqlite3_reset(st);
    QDialog* dialog = BareEditor(task);
    dialog->show();
    benchmark::DoNotOptimize(dialog->grab());
    delete dialog;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// --- editor_preview_frame ---------------------------------------------------

void BM_editor_preview_frame_ours(benchmark::State& state) {
  Editing editing;
  UpdateSchedule* editor =
      UpdateSchedule::Open({EditRequest::kChange, MiddleRow(), {}, 0, {}}, editing.context);
  if (editor == nullptr) std::exit(2);
  // Found by object name, so the names "Time" and "Pages" must match the editor's widgets.
  auto* time = editor->findChild<QLineEdit*>("Time");
  auto* tabs = editor->findChild<QTabWidget*>("Pages");
  // Makes page 3 current so each grab paints that page along with the preview.
  tabs->setCurrentIndex(3);
  int minute = 0;
  for (auto _ : state) {
    // The minute cycles 0..59 with two digits, so iteration 67 writes "10:07AM"; the text changes
    // on most passes, making each one a real edit.
    time->setText(QString("10:%1AM").arg(minute++ % 60, 2, 10, QChar('0')));
    benchmark::DoNotOptimize(editor->grab());
  }
  delete editor;
}

// The registered names are the function names RatioReporter pairs by their "_ours" and "_raw"
// suffixes.
BENCHMARK(BM_editor_open_1m_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_editor_open_1m_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_editor_preview_frame_ours)->Unit(benchmark::kMillisecond);

// CPU-time ratios of each ours/raw pair.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Only error-free iteration runs are kept, as (CPU, wall) pairs; a later run under the same name
  // replaces an earlier one.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    // Wall time over one frame: 4 ms, for example, prints 0.24.
    if (const auto preview = times_.find("BM_editor_preview_frame_ours"); preview != times_.end())
      std::printf("RATIO editor_preview_frame %.2f\n", preview->second.second / (kFrameSeconds * 1000));
    for (const auto& [name, ours] : times_) {
      const auto at = name.rfind("_ours");
      if (at == std::string::npos) continue;
      const auto raw = times_.find(name.substr(0, at) + "_raw");
      // Cases without a raw peer, such as the preview, or with zero raw CPU time are skipped,
      // which also keeps the division away from zero.
      if (raw == times_.end() || raw->second.first <= 0) continue;
      // For "BM_editor_open_1m_ours", at is 17, giving "editor_open_1m".
      const std::string label = name.substr(3, at - 3);   // without "BM_"
      std::printf("RATIO %s %.2f\n", label.c_str(), ours.first / raw->second.first);
      std::printf("# wall-clock %s %.2f\n", label.c_str(), ours.second / raw->second.second);
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> times_;
};

}  // namespace
}  // namespace vtsk::bench

int main(int argc, char** argv) {
  // The last argument 0 keeps any QT_QPA_PLATFORM the caller already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Created before any benchmark runs, since every widget the cases build needs an application
  // object.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  vtsk::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
