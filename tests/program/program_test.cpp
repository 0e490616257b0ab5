/*
 * Tests Program over fake platform seams. It covers two programs on one data folder, where only
 * the scheduler lock's holder starts tasks, along with start and close logging, table release, the
 * inactive setting and ticks skipped inside an open transaction. Each FakeFrontEnd gives one
 * program its own fakes but shares the test's clock, so several programs see the same time.
 * ProgramTest opens programs on a temp folder and restores the working folder in TearDown, because
 * Start switches it to the data folder.
 */
#include "app/program/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/fake/fake_clock.h"
#include "tests/program/test_dates.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_frame.h"
#include "platform/fake/fake_ipc.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_windows.h"
#include "store/open_table.h"
#include "store/table.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

using program_test::DateOf;
using program_test::TimeOf;
using program_test::kMinute;

using testing::HasSubstr;
using testing::StartsWith;

// Counts the reminders opened and always reports none open.
class CountingReminders final : public Reminders {
 public:
  int OpenCount() const override { return 0; }
  void Open(const Reminder&) override { ++opened; }
  int opened = 0;
};

// Records the starts; `during_open` runs while a start is under way, as
// another process's tick may.
class StartingShell final : public Shell {
 public:
  int Open(const std::string& file, const std::string&, const std::string&) override {
    opened.push_back(file);
    // The hook runs after the start is recorded. A nested tick therefore sees the start under way
    // but the task not yet rescheduled.
    if (during_open) during_open();
    return 42;
  }
  std::vector<std::string> opened;
  std::function<void()> during_open;
};

// One process's worth of fake platform around a real Program.
struct FakeFrontEnd {
  explicit FakeFrontEnd(FakeClock& clock) : clock(clock) {}
  // Builds ProgramSeams from the fakes in the order of its fields.
  ProgramSeams seams() {
    return {clock, dialogs, frame, reminders, windows, keyboard, ipc, processes, shell, sound};
  }
  FakeClock& clock;
  FakeDialogs dialogs;
  FakeFrame frame;
  CountingReminders reminders;
  FakeWindows windows;
  FakeKeyboard keyboard;
  FakeIpc ipc;
  FakeProcesses processes;
  StartingShell shell;
  FakeSound sound;
};

// Reads the whole file as bytes; a file that can't be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Saved so TearDown can return to it after Start changes folders.
    old_cwd_ = cwd;
    paths_.data_folder = folder_ / "data";
    paths_.config_folder = folder_ / "config";
  }
  void TearDown() override { ASSERT_EQ(chdir(old_cwd_.c_str()), 0); }

  // The program name ends up in the lock holder's text and the login name is fixed. A failed open
  // adds a non-fatal failure and returns null, so callers assert on the pointer.
  std::unique_ptr<Program> Open(FakeFrontEnd& end, const std::string& name) {
    ProgramSetup setup;
    setup.program_name = name;
    setup.login_name = [] { return std::optional<std::string>("tester"); };
    std::unique_ptr<Program> program;
    const Status s = Program::Open(paths_, end.seams(), std::move(setup), &program);
    EXPECT_TRUE(s.ok()) << s.text();
    return program;
  }

  // Writes task 1 straight to the program's database: a "Run Program" task that starts "job" every
  // minute from the given date and time.
  void AddEveryMinuteTask(Program& program, Date date, Time time) {
    Table<Schedule> table(program.db());
    table.rec.ID = 1;
    table.rec.TaskType = "Run Program";
    table.rec.Description = "Every minute";
    table.rec.Command = "job";
    table.rec.ScheduleType = "Custom";
    table.rec.Every = 1;
    table.rec.EveryType = "minute(s)";
    table.rec.Date = date;
    table.rec.Time = time;
    ASSERT_TRUE(table.Add().ok());
  }

  test_support::TempFolder folder_;
  Paths paths_;
  std::string old_cwd_;
  FakeClock clock_{DateOf(3, 1, 2024), TimeOf(9, 0)};
};

TEST_F(ProgramTest, TwoSchedulersOnOneFolderStartEachOccurrenceOnce) {
  FakeFrontEnd first(clock_), second(clock_);
  std::unique_ptr<Program> a = Open(first, "vtsk run");
  std::unique_ptr<Program> b = Open(second, "vantaskel");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->lock().held());
  EXPECT_FALSE(b->lock().held());
  // Both programs run in this process, so the holder text carries this test's own pid.
  EXPECT_EQ(b->lock().Holder(), "vtsk run (process " + std::to_string(getpid()) + ")");
  AddEveryMinuteTask(*a, clock_.Today(), clock_.Now() + kMinute);

  // Three occurrences (9:01, 9:02, 9:03) over a bit more than three minutes
  // of ticks, both programs ticking; the second one also ticks while the
  // first is starting the task, before the first has rescheduled it.
  first.shell.during_open = [&] { b->Tick(); };
  // Time runs in hundredths of a second (a minute is 6000). So 18000 / 125 + 20 = 164 ticks cover
  // 20500, from 9:00 to about 9:03:25, which passes 9:01, 9:02 and 9:03.
  for (int i = 0; i < 3 * 60 * 100 / kActivePeriod + 20; ++i) {
    clock_.Advance(kActivePeriod);
    a->Tick();
    b->Tick();
  }
  EXPECT_EQ(first.shell.opened.size(), 3u);
  EXPECT_TRUE(second.shell.opened.empty());

  // The holder goes away: the other one schedules from its next tick on.
  first.shell.during_open = nullptr;
  a.reset();
  // 6000 / 125 + 5 = 53 ticks cover about 66 seconds, enough to reach 9:04 and so give one start.
  for (int i = 0; i < 60 * 100 / kActivePeriod + 5; ++i) {
    clock_.Advance(kActivePeriod);
    b->Tick();
  }
  EXPECT_TRUE(b->lock().held());
  EXPECT_EQ(second.shell.opened.size(), 1u);
  EXPECT_EQ(first.shell.opened.size(), 3u);
}

TEST_F(ProgramTest, StartAndCloseLogAndReleaseTheTables) {
  FakeFrontEnd end(clock_);
  std::unique_ptr<Program> program = Open(end, "vantaskel");
  ASSERT_TRUE(program);
  program->settings().Set<LogEvents>(true);
  // Start sets the caption, moves into the data folder, writes KEYCODES.TXT and opens each program
  // table once.
  program->Start();
  EXPECT_EQ(end.frame.caption, "Vantaskel 1.5a");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), paths_.data_folder) << "the data folder is the current folder";
  EXPECT_EQ(access((paths_.data_folder + "/KEYCODES.TXT").c_str(), F_OK), 0);
  for (TableId id : kProgramTables) EXPECT_EQ(program->store().UseCount(id), 1);
  program->Close();
  program->Close();   // the second close does nothing
  // Close drops every program table's use count back to zero, even after a double close.
  for (TableId id : kProgramTables) EXPECT_EQ(program->store().UseCount(id), 0);
  EXPECT_FALSE(program->HoldsScheduler()) << "a closed program schedules nothing";

  // The event log in the data folder must hold "Started" before a single "Exit Vantaskel".
  const std::string log = ReadAll(paths_.data_folder + "/VTSKEvnt.LOG");
  const auto started = log.find("Started");
  const auto exited = log.find("Exit Vantaskel");
  ASSERT_NE(started, std::string::npos) << log;
  ASSERT_NE(exited, std::string::npos) << log;
  EXPECT_LT(started, exited);
  EXPECT_EQ(log.find("Exit Vantaskel", exited + 1), std::string::npos) << "logged twice";
  EXPECT_THAT(log, HasSubstr("Vantaskel 1.5a"));
}

TEST_F(ProgramTest, InactiveSchedulerRunsNothingAndSaysSo) {
  FakeFrontEnd end(clock_);
  std::unique_ptr<Program> program = Open(end, "vantaskel");
  ASSERT_TRUE(program);
  // The task is due at once, since its time is now.
  AddEveryMinuteTask(*program, clock_.Today(), clock_.Now());
  program->settings().Set<StartUpActive>(false);
  const std::optional<TickOutcome> outcome = program->Tick();
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->period, kInactivePeriod);
  EXPECT_EQ(end.frame.caption, "Vantaskel (Inactive)");
  EXPECT_TRUE(end.shell.opened.empty());
  program->settings().Set<StartUpActive>(true);
  // Once active again, the very next tick starts the task that was already due.
  program->Tick();
  EXPECT_EQ(end.shell.opened.size(), 1u);
}

TEST_F(ProgramTest, NoTickInsideAnOpenTransaction) {
  FakeFrontEnd end(clock_);
  std::unique_ptr<Program> program = Open(end, "vantaskel");
  ASSERT_TRUE(program);
  AddEveryMinuteTask(*program, clock_.Today(), clock_.Now());
  // While the transaction is open, a tick leaves the due task alone; after the commit it starts.
  ASSERT_TRUE(program->db().Begin(1).ok());
  program->Tick();
  EXPECT_TRUE(end.shell.opened.empty());
  ASSERT_TRUE(program->db().Commit().ok());
  program->Tick();
  EXPECT_EQ(end.shell.opened.size(), 1u);
}

// The text is a name, which may contain spaces, then a number, with an optional trailing newline.
// A missing or non-numeric number gives "another program".
TEST(LockHolderTest, DescribesTheFilesText) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"vtsk run 1234\n", "vtsk run (process 1234)"},
      {"vantaskel 77", "vantaskel (process 77)"},
      {"", "another program"},
      {"vantaskel\n", "another program"},
      {"vantaskel x12\n", "another program"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeLockHolder(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace vtsk
