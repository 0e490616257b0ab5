/*
 * Drives PosixProcesses, which starts programs from a command line, reports on them through Poll,
 * ends them with Terminate and forgets them on Release. Each child program is a small shell script
 * that writes its findings to a temporary file and renames it into place. The tests then wait for
 * that file or for the exit state. Start failures are checked for an ErrorCode plus a numeric
 * detail. The fixture's log sink collects the lines the class writes when it cannot honour a
 * request.
 */
#include "platform/linux/posix_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/platform/test_files.h"

namespace vtsk {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WaitUntil;
using testing::Written;
using testing::WriteFile;

StartRequest Command(const std::string& line, const std::string& folder = "") {
  StartRequest r;
  r.command_line = line;
  r.folder = folder;
  return r;
}

class PosixProcessesTest : public ::testing::Test {
 protected:
  // Polls until the state leaves kRunning or until WaitUntil's ten-second default passes, and
  // returns the last status either way. A hang therefore shows as a failed expectation rather than
  // a stuck test.
  ProcessStatus WaitForExit(ProcessHandle h) {
    ProcessStatus s;
    WaitUntil([&] {
      s = processes.Poll(h);
      return s.state != ProcessState::kRunning;
    });
    return s;
  }
  TempFolder tmp;
  std::vector<std::string> log;
  // Declared after log, so it is built after the vector its callback writes to and destroyed
  // before it.
  PosixProcesses processes{[this](const std::string& line) { log.push_back(line); }};
};

TEST_F(PosixProcessesTest, ChildSeesTheNiceLevelOfItsPriority) {
  WriteFile(tmp / "nice.sh", "#!/bin/sh\nnice > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n", 0755);
  // Raising needs CAP_SYS_NICE (root in a container often lacks it): ask
  // the kernel the way the child will.
  pid_t probe = fork();
  // The forked probe makes the same setpriority call the child will make. Exit 0 means lowering
  // the nice value to -5 is permitted in this environment.
  if (probe == 0) _exit(setpriority(PRIO_PROCESS, 0, -5) == 0 ? 0 : 1);
  int probe_status = 0;
  waitpid(probe, &probe_status, 0);
  const bool may_raise = WIFEXITED(probe_status) && WEXITSTATUS(probe_status) == 0;
  // kLow maps to nice 19 and kHigh to -5. When raising is refused, kHigh runs at 0 and must leave
  // a log line instead.
  struct Case {
    ProcessPriority priority;
    std::string expected;
  } cases[] = {
      {ProcessPriority::kLow, "19\n"},
      {ProcessPriority::kNormal, "0\n"},
      {ProcessPriority::kHigh, may_raise ? "-5\n" : "0\n"},
  };
  for (const Case& c : cases) {
    // The priority's integer value goes into the file name, so each case writes its own output
    // file.
    const std::string out = tmp / ("nice" + std::to_string(int(c.priority)));
    ProcessHandle h = 0;
    ASSERT_TRUE(processes.Start({tmp / "nice.sh" + " " + out, "", c.priority}, &h).ok());
    EXPECT_EQ(WaitForExit(h).exit_code, 0);
    EXPECT_EQ(ReadFile(out), c.expected) << int(c.priority);
    processes.Release(h);
  }
  // A refused raise is said in the log, never silently ignored.
  EXPECT_EQ(log.empty(), may_raise);
}

// Both the script path and its folder contain a blank. The quoted first word must therefore stay
// whole, and the child must run in the given folder. pwd prints that folder, and $1|$2 shows that
// "a b" and c arrived as two arguments.
TEST_F(PosixProcessesTest, ReportsExitStatusAndArgumentsAndFolder) {
  WriteFile(tmp / "Some Folder/exit.sh",
            "#!/bin/sh\n{ pwd; echo \"$1|$2\"; } > out.tmp && mv out.tmp out\nexit 7\n", 0755);
  ProcessHandle h = 0;
  ASSERT_TRUE(processes
                  .Start({"'" + tmp / "Some Folder/exit.sh" + "' \"a b\" 'c'", tmp / "Some Folder",
                          ProcessPriority::kNormal},
                         &h)
                  .ok());
  ProcessStatus s = WaitForExit(h);
  EXPECT_EQ(s.state, ProcessState::kExited);
  EXPECT_EQ(s.exit_code, 7);
  EXPECT_EQ(ReadFile(tmp / "Some Folder/out"), tmp / "Some Folder" + "\na b|c\n");
  // Polling again gives the same answer; after Release the handle is unknown.
  EXPECT_EQ(processes.Poll(h).exit_code, 7);
  processes.Release(h);
  EXPECT_EQ(processes.Poll(h).state, ProcessState::kUnknown);
}

TEST_F(PosixProcessesTest, ARunningProgramStaysRunningUntilTerminated) {
  ProcessHandle h = 0;
  ASSERT_TRUE(processes.Start(Command("sleep 30"), &h).ok());
  // The wait's time-out: polling never blocks and says "running" meanwhile.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(processes.Poll(h).state, ProcessState::kRunning);
  ASSERT_TRUE(processes.Terminate(h).ok());
  ProcessStatus s = WaitForExit(h);
  EXPECT_EQ(s.state, ProcessState::kExited);
  // A program ended by a signal reports 128 plus the signal number as its exit code.
  EXPECT_EQ(s.exit_code, 128 + SIGTERM);
  processes.Release(h);
}

// Here the handle doubles as the pid, so /proc/<h>/stat exists for as long as the kernel keeps the
// process, zombie state included. Its disappearance shows that the child was reaped after Release,
// with no further call into the class.
TEST_F(PosixProcessesTest, AReleasedChildIsReapedWhenItEndsWithoutFurtherCalls) {
  ProcessHandle h = 0;
  ASSERT_TRUE(processes.Start(Command("sleep 0.3"), &h).ok());
  processes.Release(h);
  // No Start or Poll after this: the ended child must not linger as a zombie.
  const std::string stat = "/proc/" + std::to_string(h) + "/stat";
  EXPECT_TRUE(WaitUntil([&] { return !std::filesystem::exists(stat); }, 5)) << ReadFile(stat);
}

// Detail 2 goes with a missing program, an empty line or unfinished quoting. Detail 3 goes with a
// quoted path whose folder is missing or with a missing start folder. Detail 5 goes with a file
// that exists but is not executable.
TEST_F(PosixProcessesTest, StartFailuresCarryClassicNumbers) {
  WriteFile(tmp / "plain.txt", "not a program\n", 0644);
  struct Case {
    std::string command, folder;
    ErrorCode code;
    int classic;
  } cases[] = {
      {"vtsk-no-such-program", "", ErrorCode::kNotFound, 2},
      {tmp / "missing", "", ErrorCode::kNotFound, 2},
      {"'" + tmp / "no dir/prog" + "'", "", ErrorCode::kOther, 3},
      {tmp / "no dir/prog", "", ErrorCode::kNotFound, 2},  // unquoted: the program is ".../no"
      {"sleep 1", tmp / "no such folder", ErrorCode::kOther, 3},
      {tmp / "plain.txt", "", ErrorCode::kOther, 5},
      {"sleep 'unterminated", "", ErrorCode::kOther, 2},
      {"", "", ErrorCode::kNotFound, 2},
  };
  for (const Case& c : cases) {
    ProcessHandle h = 0;
    Status s = processes.Start(Command(c.command, c.folder), &h);
    EXPECT_EQ(s.code(), c.code) << c.command << ": " << s.text();
    EXPECT_EQ(s.detail(), c.classic) << c.command << ": " << s.text();
    // Every failure must leave the handle at 0.
    EXPECT_EQ(h, 0);
  }
}

TEST_F(PosixProcessesTest, ChildInheritsNoDescriptorsAndNoIgnoredSignals) {
  // Given a descriptor opened without close-on-exec (as libraries do) and
  // SIGTERM ignored (as a program started in the background has SIGINT).
  int fds[2];
  // The pipe's write end is duplicated to descriptor 57 without close-on-exec, which is the number
  // the script looks for under /proc/$$/fd.
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  constexpr int kLeaky = 57;
  ASSERT_EQ(dup2(fds[1], kLeaky), kLeaky);
  close(fds[1]);
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  // SIGTERM is ignored in the parent only around Start. The old action is restored right after, so
  // the rest of the test process is unaffected.
  sigaction(SIGTERM, &ignore, &old);
  WriteFile(tmp / "fds.sh",
            "#!/bin/sh\n[ -e /proc/$$/fd/57 ] && r=open || r=closed\n"
            "echo $r > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\nexec sleep 30\n",
            0755);
  ProcessHandle h = 0;
  Status started = processes.Start(Command(tmp / "fds.sh" + " " + tmp / "fds"), &h);
  sigaction(SIGTERM, &old, nullptr);
  close(kLeaky);
  ASSERT_TRUE(started.ok()) << started.text();

  // The pipe's write end is not held open by the child (a reader would
  // otherwise never see the end), and Terminate still ends the program.
  ASSERT_TRUE(WaitUntil([&] { return Written(tmp / "fds"); }));
  char byte;
  // With the parent's own copy closed, read returns 0 (end of file) only if no child holds the
  // write end. A held write end would instead make this non-blocking read fail with no data.
  EXPECT_EQ(read(fds[0], &byte, 1), 0);
  close(fds[0]);
  EXPECT_EQ(ReadFile(tmp / "fds"), "closed\n");
  ASSERT_TRUE(processes.Terminate(h).ok());
  ProcessStatus s = WaitForExit(h);
  EXPECT_EQ(s.exit_code, 128 + SIGTERM);
  // If the program is still running, it is killed so it does not outlive the test. The expectation
  // above has already recorded the failure.
  if (s.state == ProcessState::kRunning) kill(static_cast<pid_t>(h), SIGKILL);
  WaitForExit(h);
  processes.Release(h);
}

// StartDetached returns only a Status and no handle. A missing program still carries detail 2, as
// it does with Start.
TEST_F(PosixProcessesTest, StartDetachedRunsTheProgramWithoutAHandle) {
  const std::string out = tmp / "detached";
  WriteFile(tmp / "touch.sh", "#!/bin/sh\necho done > \"$1\"\n", 0755);
  ASSERT_TRUE(processes.StartDetached(tmp / "touch.sh" + " " + out, ShowMode::kShow).ok());
  EXPECT_TRUE(WaitUntil([&] { return Written(out); }));
  EXPECT_EQ(processes.StartDetached("vtsk-no-such-program", ShowMode::kShow).detail(), 2);
}

}  // namespace
}  // namespace vtsk
