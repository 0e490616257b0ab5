// The script engine's hot paths, each beside a plain peer doing the same
// work in the same run:
// - keystrokes: a keystroke text into groups and key codes, against a
//   regex tokenizer with a linear name scan;
// - find_window: FindWindowByPattern over 500 windows (UTF-8, case folding,
//   the three rules), against an ASCII-only upper-case substring search;
// - export/import: 10,000 items through the exchange file and the store,
//   against raw SQLite inserts/selects and fprintf/fgets of the same lines.
// Prints RATIO <case> <ours/peer> per case; items/s are in the counters.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_windows.h"
#include "script/key_names.h"
#include "script/keystrokes.h"
#include "script/script_exchange.h"
#include "script/window_matching.h"
#include "store/store.h"
#include "store/table.h"

namespace vtsk {
namespace {

// Mixes plain text with bracketed key names. The peer's regex splits plain text into runs of at
// most seven characters, so "Dear Sir," becomes "Dear Si" and "r,", while "[CtrlShiftF5]" yields
// the name "CtrlShiftF5".
constexpr const char* kKeystrokeText = "Dear Sir,[Enter][Tab]Please find attached[CtrlShiftF5][AltF4]x";
// Sets how many rows the store holds and how many are exported and imported per iteration. The
// items/s counters are computed from it.
constexpr int kItems = 10000;

// Adds up how many entries each named or plain step produces. Steps of any other kind add nothing.
void KeystrokesOurs(benchmark::State& state) {
  FakeKeyboard keyboard;
  for (auto _ : state) {
    size_t codes = 0;
    for (const KeystrokeStep& step : CutKeystrokes(kKeystrokeText, 7)) {
      if (step.kind == KeystrokeStep::kNamed)
        codes += NamedKeyEntries(step.text, keyboard, false).size();
      else if (step.kind == KeystrokeStep::kPlain)
        codes += PlainCharacterEntries(step.text, keyboard, false).size();
    }
    benchmark::DoNotOptimize(codes);
  }
}

// Builds the name table once, outside the timing: the unmodified names first, then the modified
// ones. A bracketed name is looked up by a case-insensitive linear scan. An unknown name is typed
// character by character, without its brackets. A character with no key gives code 0.
void KeystrokesPeer(benchmark::State& state) {
  FakeKeyboard keyboard;
  std::vector<KeyName> names(UnmodifiedKeyNames().begin(), UnmodifiedKeyNames().end());
  names.insert(names.end(), ModifiedKeyNames().begin(), ModifiedKeyNames().end());
  const std::regex token(R"(\[([^\]]*)\]|[^\[]{1,7})");
  const std::string text = kKeystrokeText;
  for (auto _ : state) {
    std::vector<KeyCode> codes;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token);
         it != std::sregex_iterator(); ++it) {
      if ((*it)[1].matched) {
        const std::string name = (*it)[1].str();
        bool found = false;
        for (const KeyName& k : names)
          if (strcasecmp(k.name.c_str(), name.c_str()) == 0) {
            codes.push_back(k.code);
            found = true;
            break;
          }
        if (found) continue;
        for (char c : name) codes.push_back(keyboard.KeyForCharacter(c).value_or(0));
      } else {
        for (char c : it->str()) codes.push_back(keyboard.KeyForCharacter(c).value_or(0));
      }
    }
    benchmark::DoNotOptimize(codes.data());
  }
}

// Creates 500 windows with handles 100 to 599. Only the last title contains "Notepad", so both
// searches walk the whole list before they find it.
FakeWindows FiveHundredWindows() {
  FakeWindows windows;
  for (int i = 0; i < 500; ++i)
    windows.windows.push_back(
        {"Document " + std::to_string(i) + " - Some Editor Application Window", WindowHandle(100 + i)});
  windows.windows.back().title = "Untitled - Notepad";  // the match is the last window
  return windows;
}

void FindWindowOurs(benchmark::State& state) {
  FakeWindows windows = FiveHundredWindows();
  WindowList list;
  // The same list object is handed to every call, because it is declared outside the loop.
  for (auto _ : state) benchmark::DoNotOptimize(FindWindowByPattern(windows, list, "*notepad"));
}

// Fetches the list again on every iteration and upper-cases each title byte by byte with toupper,
// which leaves non-ASCII bytes as they are. It stops at the first title containing "NOTEPAD".
void FindWindowPeer(benchmark::State& state) {
  FakeWindows windows = FiveHundredWindows();
  for (auto _ : state) {
    const std::vector<WindowEntry> list = windows.List();
    WindowHandle found = 0;
    for (const WindowEntry& w : list) {
      std::string upper = w.title;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (upper.find("NOTEPAD") != std::string::npos) {
        found = w.handle;
        break;
      }
    }
    benchmark::DoNotOptimize(found);
  }
}

// Odd i gives "Send Keystrokes" and even i gives "Wait". SecondsToWait runs from 0 to 59. For
// example, i = 7 gives "Send Keystrokes", the text Hello, "world" number 7[Enter], and 7 seconds.
// The embedded quotes make the export handle quoting.
Scripting SampleItem(int i) {
  Scripting s;
  s.Action = i % 2 ? "Send Keystrokes" : "Wait";
  s.Keystrokes = "Hello, \"world\" number " + std::to_string(i) + "[Enter]";
  s.SecondsToWait = i % 60;
  s.WaitForWindow = "Untitled - *";
  s.DDEApplicationName = "And";
  return s;
}

// Adds kItems rows to an in-memory store, all under task ID `task`, with Sequence running from 1
// to kItems. A single transaction wraps every row.
std::unique_ptr<Store> StoreWithItems(int task) {
  std::unique_ptr<Store> store = Store::Create("", true);
  Table<Scripting> rows(store->Main());
  store->Main().Begin(5);
  for (int i = 0; i < kItems; ++i) {
    rows.rec = SampleItem(i);
    rows.rec.ID = task;
    rows.rec.Sequence = i + 1;
    rows.Add();
  }
  store->Main().Commit();
  return store;
}

// One fixed file shared by all four exchange benchmarks. ImportPeer opens it without writing it
// first, so it depends on ImportOurs, registered before it, having left the file there.
const char* kPath = "/tmp/vtsk_script_bench.vts";

// The file is removed before each export so every iteration writes a fresh file. The removal falls
// inside the timing.
void ExportOurs(benchmark::State& state) {
  std::unique_ptr<Store> store = StoreWithItems(1);
  FakeDialogs dialogs;
  for (auto _ : state) {
    std::remove(kPath);
    ExportScript(store->Main(), 1, kPath, dialogs, {});
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

// Writes the exchange file once, from a separate store, before timing starts. Each iteration then
// creates an empty store with timing paused, so only ImportScript, importing into task 2, is
// measured.
void ImportOurs(benchmark::State& state) {
  {
    std::unique_ptr<Store> store = StoreWithItems(1);
    FakeDialogs dialogs;
    std::remove(kPath);
    ExportScript(store->Main(), 1, kPath, dialogs, {});
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Store> store = Store::Create("", true);
    FakeDialogs dialogs;
    state.ResumeTiming();
    ImportScript(store->Main(), 2, kPath, dialogs, {});
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

// The peer: one plain table, prepared statements, one transaction, stdio.
sqlite3* RawDb() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE s(id INTEGER, seq INTEGER, action TEXT, keys TEXT, secs INTEGER,"
               " win TEXT, andor TEXT, PRIMARY KEY(id, seq))",
               nullptr, nullptr, nullptr);
  return db;
}

// Binds the columns in table order and reuses the one statement through reset. SQLITE_TRANSIENT
// makes SQLite copy each string. Sequence numbers start at 1, and one BEGIN/COMMIT wraps all the
// rows.
void RawInsert(sqlite3* db, int task, const std::vector<Scripting>& items) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO s VALUES(?,?,?,?,?,?,?)", -1, &st, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  int seq = 1;
  for (const Scripting& s : items) {
    sqlite3_bind_int(st, 1, task);
    sqlite3_bind_int(st, 2, seq++);
    sqlite3_bind_text(st, 3, s.Action.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 4, s.Keystrokes.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 5, s.SecondsToWait);
    sqlite3_bind_text(st, 6, s.WaitForWindow.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 7, s.DDEApplicationName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(st);
}

// Each row becomes six quoted fields ending in CRLF: action, keys, seconds, window and two empty
// fields. Field values are written as they are, with no escaping, and the andor column is selected
// but never written. Preparing the statement happens inside the loop, so it is timed.
void ExportPeer(benchmark::State& state) {
  sqlite3* db = RawDb();
  std::vector<Scripting> items;
  for (int i = 0; i < kItems; ++i) items.push_back(SampleItem(i));
  RawInsert(db, 1, items);
  for (auto _ : state) {
    std::FILE* f = std::fopen(kPath, "wb");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT action, keys, secs, win, andor FROM s WHERE id=1 ORDER BY seq",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      std::fprintf(f, "\"%s\",\"%s\",\"%d\",\"%s\",\"\",\"\"\r\n", sqlite3_column_text(st, 0),
                   sqlite3_column_text(st, 1), sqlite3_column_int(st, 2),
                   sqlite3_column_text(st, 3));
    sqlite3_finalize(st);
    std::fclose(f);
  }
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kItems);
}

// Each iteration times a line count of the file plus the insertion of the in-memory items, not of
// the lines it read. Opening and closing the database are left out of the timing.
void ImportPeer(benchmark::State& state) {
  std::vector<Scripting> items;
  for (int i = 0; i < kItems; ++i) items.push_back(SampleItem(i));
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = RawDb();
    state.ResumeTiming();
    // Read the lines back (no unquoting) and insert them.
    std::FILE* f = std::fopen(kPath, "rb");
    char line[512];
    size_t n = 0;
    while (std::fgets(line, sizeof line, f)) ++n;
    std::fclose(f);
    benchmark::DoNotOptimize(n);
    RawInsert(db, 2, items);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

// Stores wall-clock time per iteration under the full benchmark name. These names carry no suffix,
// so main can look up "ours/<case>" directly. Aggregate rows are ignored.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration)
        ns[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  // main reads it with operator[], which inserts 0 for a benchmark that did not run, and a zero
  // skips that ratio.
  std::map<std::string, double> ns;
};

}  // namespace
}  // namespace vtsk

int main(int argc, char** argv) {
  using namespace vtsk;
  // Each entry has to match the part after "ours/" and "peer/" in the names registered below.
  const char* cases[] = {"keystrokes", "find_window_500", "export_10000", "import_10000"};
  benchmark::RegisterBenchmark("ours/keystrokes", KeystrokesOurs);
  benchmark::RegisterBenchmark("peer/keystrokes", KeystrokesPeer);
  benchmark::RegisterBenchmark("ours/find_window_500", FindWindowOurs);
  benchmark::RegisterBenchmark("peer/find_window_500", FindWindowPeer);
  benchmark::RegisterBenchmark("ours/export_10000", ExportOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("peer/export_10000", ExportPeer)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ours/import_10000", ImportOurs)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("peer/import_10000", ImportPeer)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* c : cases) {
    const double ours = reporter.ns[std::string("ours/") + c];
    const double peer = reporter.ns[std::string("peer/") + c];
    if (ours > 0 && peer > 0) std::printf("RATIO %s %.4f\n", c, ours / peer);
  }
  // Removes the exchange file once all the benchmarks have finished.
  std::remove(kPath);
  benchmark::Shutdown();
  return 0;
}
