/*
 * Tests the stored side of scripting on an in-memory store. It covers reading a task's items in
 * sequence order and picking the next sequence number. It covers exporting and importing the
 * six-field quoted line format through a temporary file, and the rules for encoding a line. It
 * also covers queuing a stored script into ScriptRunner and the window-title monitor that records
 * titles as WindowLookup rows. SetUp reserves a unique path with mkstemp and deletes the file, so
 * each test chooses whether the file exists.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/fake/fake_clock.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_ipc.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_windows.h"
#include "script/exchange_line.h"
#include "script/script_exchange.h"
#include "script/script_rows.h"
#include "script/script_runner.h"
#include "script/window_monitor.h"
#include "store/schedule.h"
#include "store/store.h"
#include "store/table.h"
#include "store/window_lookup.h"
#include "tests/script/script_test_support.h"

namespace vtsk {
namespace {

class ScriptStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_TRUE(store_);
    char name[] = "/tmp/vtsk_script_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
    std::remove(path_.c_str());  // tests decide whether the file exists
  }
  void TearDown() override { std::remove(path_.c_str()); }

  Database& db() { return store_->Main(); }
  // The item's own ID and Sequence are overwritten, so callers pass only the content.
  void AddItem(std::int32_t task, std::int32_t sequence, Scripting item) {
    Table<Scripting> rows(db());
    rows.rec = std::move(item);
    rows.rec.ID = task;
    rows.rec.Sequence = sequence;
    ASSERT_TRUE(rows.Add().ok());
  }
  std::vector<Scripting> Script(std::int32_t task) {
    std::vector<Scripting> items;
    EXPECT_TRUE(ReadTaskScript(db(), task, &items).ok());
    return items;
  }
  std::string FileText() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  std::unique_ptr<Store> store_;
  std::string path_;
  FakeDialogs dialogs_;
};

TEST_F(ScriptStoreTest, ReadsOneTaskInSequenceOrderAndNumbersOn) {
  AddItem(7, 5, Keys("c"));
  AddItem(7, 1, Keys("a"));
  // Rows of tasks 6 and 8 are mixed in to show that reading and numbering look only at the asked
  // task.
  AddItem(8, 3, Keys("other task"));
  AddItem(7, 2, Keys("b"));
  AddItem(6, 9, Keys("other task"));
  std::vector<std::string> texts;
  for (const Scripting& s : Script(7)) texts.push_back(s.Keystrokes);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c"}));
  std::int32_t next = 0;
  ASSERT_TRUE(NextSequence(db(), 7, &next).ok());
  // The next number is the task's highest sequence plus one: 5 + 1 = 6 for task 7, 9 + 1 = 10 for
  // task 6, and 1 for a task with no rows.
  EXPECT_EQ(next, 6);
  ASSERT_TRUE(NextSequence(db(), 99, &next).ok());
  EXPECT_EQ(next, 1);
  ASSERT_TRUE(NextSequence(db(), 6, &next).ok());
  EXPECT_EQ(next, 10);
}

// Every action with a line form, with commas, quotes and long values.
std::vector<Scripting> EveryAction() {
  Scripting start = Item("Start Program");
  // The command runs past 80 characters, the length a field keeps on export.
  start.Command = "/usr/bin/tool --title \"Q1, Q2\" " + std::string(100, 'x');  // > 80
  start.Path = "/home/me/work, \"old\"";
  start.DDEApplicationName = "132";
  start.TimeElapsed = 30;
  Scripting close = Item("Close Program");
  close.Command = "/usr/bin/gedit";
  Scripting message = Item("Display Message");
  message.DDEApplicationName = "Say \"hi\", then go";
  message.DDEApplicationTopic = "Title, with comma";
  Scripting dde = Item("DDE (Dynamic Data Exchange)");
  dde.DDEType = "Execute";
  dde.DDEApplicationName = "org.example.Editor";
  dde.DDEApplicationTopic = "/org/example/Editor";
  dde.DDELinkItem = "link";
  dde.DDECommand = "org.example.Editor.Open(\"a,b.txt\", 3)";
  Scripting focus = Item("Set Focus");
  focus.FocusOnWindow = "Untitled - *";
  // A negative elapsed time, to check that the sign survives the round trip.
  Scripting time = IfTime("Time Elapsed is Less", -5);
  return {start, close, message, Keys("He said \"[Enter]\", twice"), dde, focus,
          WaitItem(5, "Connect To", "Or"), IfWindow("Window Doesn't Exist", "*Notepad"), time,
          EndIf()};
}

TEST_F(ScriptStoreTest, ExportThenImportGivesTheSameScript) {
  std::int32_t sequence = 1;
  for (Scripting item : EveryAction()) AddItem(1, sequence++, item);
  // Eleven rows are stored, but Exit Script writes no line, so 10 are exported.
  AddItem(1, sequence++, ExitItem());  // no line form: left out
  std::int64_t exported = 0;
  ASSERT_TRUE(ExportScript(db(), 1, path_, dialogs_, {}, &exported).ok());
  EXPECT_EQ(exported, 10);
  std::int64_t imported = 0;
  ASSERT_TRUE(ImportScript(db(), 2, path_, dialogs_, {}, &imported).ok());
  EXPECT_EQ(imported, 10);
  EXPECT_TRUE(dialogs_.shown.empty());

  const std::vector<Scripting> original = EveryAction();
  const std::vector<Scripting> copy = Script(2);
  ASSERT_EQ(copy.size(), original.size());
  for (size_t i = 0; i < copy.size(); ++i) {
    SCOPED_TRACE(original[i].Action);
    Scripting want = original[i];
    want.ID = 2;
    want.Sequence = static_cast<std::int32_t>(i + 1);
    // Only Command is long enough to be cut, so the expected copy trims it to 80 characters and
    // keeps every other field whole.
    want.Command = want.Command.substr(0, std::min<size_t>(want.Command.size(), 80));
    EXPECT_EQ(copy[i], want);
  }
}

TEST_F(ScriptStoreTest, ExportWritesTheDocumentedLinesAndAppends) {
  AddItem(1, 1, WaitItem(5, "Connect To", "And"));
  Scripting dde = Item("DDE (Dynamic Data Exchange)");
  dde.DDECommand = "x";
  AddItem(1, 2, dde);
  ASSERT_TRUE(ExportScript(db(), 1, path_, dialogs_, {}).ok());
  ASSERT_TRUE(ExportScript(db(), 1, path_, dialogs_, {}).ok());
  // Every field is quoted and each line ends in CRLF. The action name is cut to 20 characters,
  // which turns "DDE (Dynamic Data Exchange)" into "DDE (Dynamic Data Ex". The second export
  // appends, so the text appears twice.
  const std::string once =
      "\"Wait\",\"5\",\"Connect To\",\"And\",\"\",\"\"\r\n"
      "\"DDE (Dynamic Data Ex\",\"\",\"\",\"\",\"\",\"x\"\r\n";
  EXPECT_EQ(FileText(), once + once);
}

TEST_F(ScriptStoreTest, ImportNumbersFromTheHighestSequenceAndSkipsUnknownLines) {
  AddItem(3, 1, Keys("a"));
  AddItem(3, 2, Keys("b"));
  AddItem(3, 5, Keys("c"));
  WriteFile(
      "\"Send Keystrokes\",\"d\",\"\",\"\",\"\",\"\"\r\n"
      "\"Exit Script\",\"\",\"\",\"\",\"\",\"\"\r\n"
      "\"send keystrokes\",\"lower case type\",\"\",\"\",\"\",\"\"\n"
      "garbage without quotes\n"
      "\n"
      "\"Wait\",\"abc\",\"Connect To\",\"\",\"\",\"\"\n"
      "\"...End If\"");
  // Task 3's highest sequence is 5, so the imported items take 6, 7 and 8. Three kinds of line are
  // skipped: Exit Script, an unknown lower-case action, and a line without quotes or with no text.
  // LF-only endings and a last line without a newline are still read.
  std::int64_t imported = 0;
  ASSERT_TRUE(ImportScript(db(), 3, path_, dialogs_, {}, &imported).ok());
  EXPECT_EQ(imported, 3);
  const std::vector<Scripting> items = Script(3);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[3].Sequence, 6);
  EXPECT_EQ(items[3].Keystrokes, "d");
  EXPECT_EQ(items[4].Sequence, 7);
  EXPECT_EQ(items[4].Action, "Wait");
  EXPECT_EQ(items[4].SecondsToWait, 0);  // "abc" is no number
  EXPECT_EQ(items[4].WaitForWindow, "Connect To");
  EXPECT_EQ(items[5].Sequence, 8);
  EXPECT_EQ(items[5].Action, "...End If");
}

TEST_F(ScriptStoreTest, FailedAddIsShownUsesItsNumberAndTheImportGoesOn) {
  WriteFile(
      "\"Send Keystrokes\",\"a\",\"\",\"\",\"\",\"\"\r\n"
      "\"Send Keystrokes\",\"b\",\"\",\"\",\"\",\"\"\r\n"
      "\"Send Keystrokes\",\"c\",\"\",\"\",\"\",\"\"\r\n");
  // Another window takes sequence 2 of the task while the import runs.
  const auto progress = [&](std::int64_t done, std::int64_t) {
    // After the first item, sequence 2 is taken behind the import's back, so adding the second
    // item fails.
    if (done == 1) AddItem(4, 2, Keys("taken"));
    return true;
  };
  std::int64_t imported = 0;
  ASSERT_TRUE(ImportScript(db(), 4, path_, dialogs_, progress, &imported).ok());
  EXPECT_EQ(imported, 2);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Error!");
  EXPECT_TRUE(dialogs_.shown[0].text.starts_with("Error adding script item ")) << dialogs_.shown[0].text;
  std::vector<std::pair<int, std::string>> got;
  for (const Scripting& item : Script(4)) got.emplace_back(item.Sequence, item.Keystrokes);
  // The failed line still used up number 2, so "c" gets 3 rather than filling a gap.
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{1, "a"}, {2, "taken"}, {3, "c"}}));
}

TEST_F(ScriptStoreTest, ARefusedRowIsShownWithNoTransactionOpen) {
  // Given a row the store refuses in the middle of a batch, and a box whose
  // event loop lets other work write to the store (a scheduler tick):
  // the box comes with no transaction open, that work stays, and the rows
  // before and after the refused one are imported.
  ASSERT_EQ(sqlite3_exec(db().handle(),
                         "CREATE TRIGGER refuse BEFORE INSERT ON Scripting WHEN "
                         "new.Keystrokes = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  WriteFile(
      "\"Send Keystrokes\",\"a\",\"\",\"\",\"\",\"\"\r\n"
      "\"Send Keystrokes\",\"bad\",\"\",\"\",\"\",\"\"\r\n"
      "\"Send Keystrokes\",\"c\",\"\",\"\",\"\",\"\"\r\n");
  class TickingDialogs final : public Dialogs {
   public:
    explicit TickingDialogs(Database& db) : db_(db) {}
    DialogButton Show(const MessageBoxRequest& request) override {
      shown.push_back(request);
      // Records whether a transaction is open, then writes a Schedule row the way other work could
      // while the box's loop runs.
      open_during_box.push_back(db_.InTransaction());
      Table<Schedule> schedule(db_);
      schedule.rec.ID = 99;
      schedule.rec.Description = "written while the box was up";
      EXPECT_TRUE(schedule.Add().ok());
      return request.default_button;
    }
    std::vector<MessageBoxRequest> shown;
    std::vector<bool> open_during_box;

   private:
    Database& db_;
  } dialogs(db());
  std::int64_t imported = 0;
  ASSERT_TRUE(ImportScript(db(), 6, path_, dialogs, {}, &imported).ok());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Error adding script item refused");
  EXPECT_EQ(dialogs.shown[0].caption, "Error!");
  // No transaction was open when the box appeared, and the Schedule row written during it is found
  // afterward.
  EXPECT_EQ(dialogs.open_during_box, std::vector<bool>{false});
  EXPECT_EQ(imported, 2);
  std::vector<std::pair<int, std::string>> got;
  for (const Scripting& item : Script(6)) got.emplace_back(item.Sequence, item.Keystrokes);
  // The refused row still used up sequence 2.
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{1, "a"}, {3, "c"}}));
  Table<Schedule> schedule(db());
  schedule.rec.ID = 99;
  EXPECT_TRUE(schedule.Get(Schedule::KeyID).ok());
}

TEST_F(ScriptStoreTest, CancelKeepsWhatWasDone) {
  std::string text;
  // Empty fields may be left unquoted, as in ",,,,".
  for (int i = 0; i < 10; ++i) text += "\"Send Keystrokes\",\"" + std::to_string(i) + "\",,,,\r\n";
  WriteFile(text);
  std::vector<std::string> percents;
  std::int64_t imported = 0;
  ASSERT_TRUE(ImportScript(db(), 5, path_, dialogs_,
                           [&](std::int64_t done, std::int64_t total) {
                             percents.push_back(PercentCompletedText(done, total));
                             // Returning false once done reaches 4 stops the import, and the four
                             // rows already added stay.
                             return done < 4;
                           },
                           &imported)
                  .ok());
  EXPECT_EQ(imported, 4);
  EXPECT_EQ(Script(5).size(), 4u);
  // The last progress report is 4 of 10, which prints as 40%.
  EXPECT_EQ(percents.back(), "40% Completed");
}

TEST_F(ScriptStoreTest, MissingFileIsShownAndNothingIsAdded) {
  const Status s = ImportScript(db(), 5, path_ + ".missing", dialogs_, {});
  EXPECT_FALSE(s.ok());
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_NE(dialogs_.shown[0].text.find(".missing"), std::string::npos);
  EXPECT_TRUE(Script(5).empty());
}

TEST(ExchangeLine, QuotingRules) {
  ExchangeLine line;
  line.TYPE = "Display Message";
  // The first field has inner quotes, a comma and trailing spaces. The third runs to 90
  // characters.
  line.FIELD = {"a \"quoted\", text   ", "", std::string(90, 'y'), "", ""};
  const std::string text = EncodeExchangeLine(line);
  // Inner quotes are doubled, trailing spaces are dropped and the long field is cut to 80
  // characters.
  EXPECT_EQ(text, "\"Display Message\",\"a \"\"quoted\"\", text\",\"\",\"" + std::string(80, 'y') +
                      "\",\"\",\"\"\r\n");
  // Decoding takes the line without its CRLF, and it gives back the trimmed, cut fields.
  ExchangeLine back = DecodeExchangeLine(std::string_view(text).substr(0, text.size() - 2));
  line.FIELD[0] = "a \"quoted\", text";
  line.FIELD[2] = std::string(80, 'y');
  EXPECT_EQ(back, line);
}

TEST_F(ScriptStoreTest, RunnerQueuesTheStoredScriptOfTheTask) {
  AddItem(9, 4, Keys("b"));
  AddItem(9, 2, Keys("a"));
  AddItem(10, 1, Keys("z"));
  // 3600001 is 10:00:00.00 under the same centisecond encoding as the runner tests.
  FakeClock clock(80000, 3600001);
  FakeWindows windows;
  FakeKeyboard keyboard;
  FakeProcesses processes;
  FakeIpc ipc;
  FakeFrame frame;
  RecordingLog log;
  ScriptRunner runner({clock, dialogs_, windows, keyboard, processes, ipc, frame, log},
                      ScriptOptions{}, StoreScriptReader(db()));
  runner.QueueTaskScript(9);
  std::vector<std::string> queued;
  for (const ScriptEntry& e : runner.queue().entries())
    queued.push_back(e.item.Action + ":" + e.item.Keystrokes);
  // Sequence 2 comes before 4 whatever the order the rows were added in, and task 10's row is left
  // out.
  EXPECT_EQ(queued, (std::vector<std::string>{"Send Keystrokes:a", "Send Keystrokes:b", "**End**:"}));
}

TEST_F(ScriptStoreTest, MonitorRecordsOneNewTitlePerCallAndKeepsTheNewest) {
  FakeWindows windows;
  FakeClock clock(80000, 3600001);
  WindowTitleMonitor monitor(db(), windows, clock);
  {
    Table<WindowLookup> rows(db());
    // Three old titles dated 70000 to 70002, all older than anything the monitor writes at 80000.
    for (int i = 0; i < 3; ++i) {
      rows.Clear();
      rows.rec.Title = "Old " + std::to_string(i);
      rows.rec.Date = 70000 + i;
      rows.rec.Time = 100;
      ASSERT_TRUE(rows.Add().ok());
    }
  }
  windows.windows = {{"old 1", 0x100}, {"Editor", 0x200}, {std::string(80, 'L'), 0x300}};
  monitor.MonitorWindows(4);  // lists the windows
  EXPECT_EQ(monitor.pending().size(), 3u);
  monitor.MonitorWindows(4);  // "old 1" exists in another case: not recorded again
  monitor.MonitorWindows(4);  // "Editor": 4 rows, at the limit
  clock.Advance(100);
  monitor.MonitorWindows(4);  // the long title, cut to 70: the oldest row goes
  EXPECT_TRUE(monitor.pending().empty());
  Table<WindowLookup> rows(db());
  // Rows come back in date order, so the oldest remaining row is first.
  rows.SetFirst(WindowLookup::KeyDate);
  std::vector<std::string> titles;
  while (rows.Next().ok()) titles.push_back(rows.rec.Title);
  // "Old 0", the oldest, was dropped to stay at the limit of 4. The 80-character title was stored
  // as its first 70 characters.
  EXPECT_EQ(titles, (std::vector<std::string>{"Old 1", "Old 2", "Editor", std::string(70, 'L')}));
  // The windows were listed once, on the first call. The later calls only worked through the
  // pending titles from that list.
  EXPECT_EQ(windows.list_calls, 1);
}

}  // namespace
}  // namespace vtsk
