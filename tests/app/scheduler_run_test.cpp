// `vtsk run` as a process: how it stops, what it prints, what it logs about
// the programs it starts and the reminders it shows.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/cli_process.h"

namespace vtsk::cli_test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Counts overlapping matches, because each search restarts one character past the last hit:
// Count("aaa", "aa") is 2. The tests use it to require exactly one "Exit Vantaskel" line per
// scheduler stop.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Polls every 100 ms, for seconds * 10 tries. The final call after the loop lets a condition met
// right at the deadline still count, and with seconds 0 it is the only check.
bool WaitFor(const std::function<bool()>& done, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

// Reads what the program writes on its terminal until `until` appears, the
// terminal closes or `seconds` pass; returns all that was read.
std::string ReadTerminal(int terminal, const std::string& until, int seconds,
                         std::string seen = {}) {
  // The timeout is recomputed from one fixed end point on every pass, so repeated reads never
  // stretch the wait past `seconds`. A poll that returns nothing just loops back, and the `left`
  // check then ends the loop.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (until.empty() || seen.find(until) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{terminal, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[512];
    const ssize_t n = read(terminal, chunk, sizeof chunk);
    if (n <= 0) break;   // EIO: the program's end of the terminal is closed
    // Appending to the `seen` passed in lets a second call continue the first one's text. With an
    // empty `until`, the read runs until the terminal closes or time is up.
    seen.append(chunk, static_cast<std::size_t>(n));
  }
  return seen;
}

// Each test gets its own temporary folder, store and environment, so tests cannot see each other's
// tasks or logs.
class SchedulerRunTest : public testing::Test {
 protected:
  // Event logging is switched on before every test, because the checks read the event log through
  // Log().
  void SetUp() override { ASSERT_EQ(Vtsk({"config", "LogEvents", "1"}).exit_code, 0); }

  // `args` is taken by value, so appending `--data` never changes the caller's vector, and every
  // command hits this test's store.
  ProcessResult Vtsk(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(data_);
    return RunVtsk(args, env_);
  }
  // Adds a one-time task due `seconds` from now (to the second).
  void AddDueIn(int seconds, std::vector<std::string> args) {
    // Local time is taken on the sum, so a due time past midnight gets the next day's date. For
    // example, 23:59:59 plus 2 seconds gives tomorrow at 00:00:01.
    const std::time_t due = std::time(nullptr) + seconds;
    std::tm local{};
    localtime_r(&due, &local);
    char date[16], time[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    // Callers pass only the task's own flags; the verb goes first and the one-time rule and due
    // moment go last.
    args.insert(args.begin(), "add");
    args.insert(args.end(), {"--rule", "once", "--date", date, "--time", time});
    const ProcessResult added = Vtsk(args);
    ASSERT_EQ(added.exit_code, 0) << added.err;
  }
  // The scheduler's stdout and stderr go to run.out and run.err, which the tests read for its
  // report lines.
  int StartRun() {
    return StartVtsk({"run", "--data", data_}, env_, sandbox_ / "run.out", sandbox_ / "run.err");
  }
  // Waits for the scheduler to end; its exit status, or -1 when a signal
  // ended it.
  static int Ended(int pid) {
    int status = 0;
    // A scheduler ended by the signal itself yields -1, so an expected 0 proves it caught the
    // signal and exited on its own.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string Log() { return ReadFile(data_ + "/VTSKEvnt.LOG"); }

  // Members initialise in declaration order: sandbox_ must come before data_ and env_, which are
  // built from it.
  TempFolder sandbox_;
  std::string data_ = sandbox_ / "data";
  std::vector<std::string> env_ = SandboxEnvironment(sandbox_.path());
};

TEST_F(SchedulerRunTest, CtrlCAtAQuestionStopsWithoutAnsweringAndTheTaskStaysDue) {
  const std::string ran = sandbox_ / "ran.txt";
  WriteFile(sandbox_ / "job.sh", "#!/bin/sh\necho ran > \"$1\"\n", /*executable=*/true);
  AddDueIn(2, {"--description", "Ask first", "--command", (sandbox_ / "job.sh") + " " + ran,
               "--confirm"});
  // This snapshot is compared after the interrupted run to prove the task was left exactly as it
  // was.
  const std::string before = Vtsk({"list", "--json"}).out;

  int terminal = -1;
  const int pid = StartVtskOnTerminal({"run", "--data", data_}, env_, &terminal);
  ASSERT_GT(pid, 0);
  // The test waits for the prompt itself, so Ctrl+C arrives while the question is open.
  std::string seen = ReadTerminal(terminal, "Run it now? [Yes/No, Enter = No]", 30);
  ASSERT_THAT(seen, HasSubstr("Confirm Task: Ask first is due to run.  Run it now?"));
  ASSERT_EQ(write(terminal, "\x03", 1), 1);   // Ctrl+C, as typed
  // An empty `until` reads to the end of the program's output, keeping the prompt text already
  // seen.
  seen = ReadTerminal(terminal, "", 10, seen);
  EXPECT_EQ(Ended(pid), 0) << seen;
  close(terminal);

  EXPECT_THAT(seen, HasSubstr("no answer: stopping"));
  EXPECT_FALSE(FileExists(ran));
  // Neither run nor skipped: the task is as it was, still due, with no
  // history copy.
  EXPECT_EQ(Vtsk({"list", "--json"}).out, before);
  EXPECT_THAT(Vtsk({"list", "--all"}).out, Not(HasSubstr("history")));
  const std::string log = Log();
  EXPECT_THAT(log, Not(HasSubstr("skipped")));
  EXPECT_EQ(Count(log, "Exit Vantaskel"), 1) << log;

  // The next scheduler asks again (no terminal: its default, No).
  const int again = StartRun();
  ASSERT_TRUE(WaitFor([&] { return Log().find("Task skipped") != std::string::npos; }, 20))
      << ReadFile(sandbox_ / "run.err");
  kill(again, SIGTERM);
  EXPECT_EQ(Ended(again), 0);
}

TEST_F(SchedulerRunTest, EachStopSignalEndsTheSchedulerCleanlyOnce) {
  // Each signal gets a fresh scheduler, and SCOPED_TRACE names the signal in any failure.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const int pid = StartRun();
    ASSERT_GT(pid, 0);
    // Waiting for "Scheduler running" makes the signal reach a started scheduler rather than one
    // still starting up.
    ASSERT_TRUE(WaitFor([&] {
      return ReadFile(sandbox_ / "run.out").find("Scheduler running") != std::string::npos;
    }, 20));
    // The log keeps growing across the loop, so the check is one more exit than before, not a
    // fixed total.
    const int exits_before = Count(Log(), "Exit Vantaskel");
    kill(pid, signal);
    EXPECT_EQ(Ended(pid), 0) << ReadFile(sandbox_ / "run.err");
    EXPECT_EQ(Count(Log(), "Exit Vantaskel"), exits_before + 1);
    EXPECT_THAT(ReadFile(sandbox_ / "run.out"),
                HasSubstr(std::string("Stopping on ") + strsignal(signal)));
  }
}

TEST_F(SchedulerRunTest, ReportLinesAreTimedAndProgramsAreLoggedApart) {
  const std::string job = sandbox_ / "loud.sh";
  // The job writes a partial line with no newline, writes to stderr and exits 3. It checks that
  // program output cannot leak into or split the report lines.
  WriteFile(job, "#!/bin/sh\nprintf 'half a line'\necho 'to stderr' >&2\nexit 3\n",
            /*executable=*/true);
  AddDueIn(2, {"--description", "Loud program", "--command", job});
  AddDueIn(2, {"--description", "Missing program", "--command", "no-such-program-here"});
  AddDueIn(2, {"--description", "Say hello", "--message", "Hello there"});

  const int pid = StartRun();
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitFor([&] {
    const std::string log = Log();
    return log.find("Program Ended") != std::string::npos &&
           log.find("Could Not Start") != std::string::npos &&
           log.find("Message") != std::string::npos;
  }, 30)) << Log() << ReadFile(sandbox_ / "run.err");
  kill(pid, SIGTERM);
  EXPECT_EQ(Ended(pid), 0);

  const std::string out = ReadFile(sandbox_ / "run.out");
  const std::string err = ReadFile(sandbox_ / "run.err");
  // regex_match must cover the whole line, so every report line has to start with HH:MM:SS and a
  // space.
  const std::regex timed("[0-9]{2}:[0-9]{2}:[0-9]{2} [^\n]*");
  for (const std::string& report : {out, err}) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(std::regex_match(line, timed)) << "'" << line << "' in\n" << report;
    }
  }
  EXPECT_THAT(out, HasSubstr("Program ended: " + job + " (exit code 3)"));
  EXPECT_THAT(out, HasSubstr("Reminder: Say hello: Hello there"));
  EXPECT_THAT(err, HasSubstr("Error Code 2: Could not start no-such-program-here."));
  // The programs' own output is in its file, not among the report's lines.
  EXPECT_THAT(out + err, Not(HasSubstr("half a line")));
  EXPECT_THAT(out + err, Not(HasSubstr("to stderr")));
  const std::string programs = ReadFile(data_ + "/VTSKOut.LOG");
  EXPECT_THAT(programs, HasSubstr("half a line"));
  EXPECT_THAT(programs, HasSubstr("to stderr"));

  const std::string log = Log();
  // " +" accepts any column padding between the event name and its detail.
  EXPECT_THAT(log, testing::ContainsRegex("Program Ended +exit code 3: "));
  EXPECT_THAT(log, testing::ContainsRegex("Could Not Start +Error Code 2: no-such-program-here"));
  EXPECT_THAT(log, testing::ContainsRegex("Message +Say hello"));
}

TEST_F(SchedulerRunTest, WithoutTheDesktopLayerTheSchedulerStillRunsItsTasks) {
  // vtsk alone, as on a server where the layer's libraries are missing.
  const std::string alone = sandbox_ / "vtsk";
  // The copy in the sandbox is started instead of the built binary, and stderr must then name the
  // missing vtsk-desktop.so.
  std::filesystem::copy_file(VTSK_CLI_PATH, alone);
  const std::string ran = sandbox_ / "ran.txt";
  WriteFile(sandbox_ / "job.sh", "#!/bin/sh\necho ran > \"$1\"\n", /*executable=*/true);
  // The beep alarm exercises the sound path, which is expected to report "no sound" rather than
  // stop the task.
  AddDueIn(2, {"--description", "Write a file", "--command", (sandbox_ / "job.sh") + " " + ran,
               "--alarm", "beep"});
  const int pid = StartVtsk({"run", "--data", data_}, env_, sandbox_ / "run.out",
                            sandbox_ / "run.err", alone);
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(WaitFor([&] { return FileExists(ran); }, 20)) << ReadFile(sandbox_ / "run.err");
  kill(pid, SIGTERM);
  EXPECT_EQ(Ended(pid), 0);
  const std::string err = ReadFile(sandbox_ / "run.err");
  EXPECT_THAT(err, HasSubstr("No desktop layer: vtsk-desktop.so not found"));
  EXPECT_THAT(err, HasSubstr("no sound: vtsk-desktop.so not found"));
}

TEST_F(SchedulerRunTest, OnAFolderNotYetMadeTheProgramsOutputFileIsMadeInIt) {
  // `fresh` is never created by the test, so the scheduler itself must make the folder and the
  // output file in it.
  const std::string fresh = sandbox_ / "fresh";
  const int pid = StartVtsk({"run", "--data", fresh}, env_, sandbox_ / "run.out",
                            sandbox_ / "run.err");
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitFor([&] {
    return ReadFile(sandbox_ / "run.out").find("Scheduler running") != std::string::npos;
  }, 20));
  kill(pid, SIGTERM);
  EXPECT_EQ(Ended(pid), 0);
  EXPECT_THAT(ReadFile(sandbox_ / "run.out"),
              HasSubstr("Programs' output goes to " + fresh + "/VTSKOut.LOG"));
  EXPECT_TRUE(FileExists(fresh + "/VTSKOut.LOG")) << ReadFile(sandbox_ / "run.err");
}

}  // namespace
}  // namespace vtsk::cli_test
