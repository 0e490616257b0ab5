/*
 * Runs the KillProc program as a child through PosixProcesses and checks which processes it ends,
 * by path or by name. The fixture copies /bin/sleep to a private path, so only processes this test
 * started can match, and TearDown terminates whatever was started. KillProc's exit status is the
 * number of processes it ended, so each test compares that count and then polls the targets.
 * Before running KillProc, the tests wait until /proc shows the targets have exec'd, because until
 * then their entries still describe the forked test process.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/posix_processes.h"
#include "tests/platform/test_files.h"

namespace vtsk {
namespace {

using testing::TempFolder;
using testing::WaitUntil;
using testing::WriteFile;

StartRequest Command(const std::string& line) {
  StartRequest r;
  r.command_line = line;
  return r;
}

// Runs KillProc and returns its exit status (the number it ended).
int RunKillProc(const std::vector<std::string>& args, const std::string& folder = "") {
  PosixProcesses processes;
  // KILLPROC_PATH is a string literal pasted between the quotes at compile time, so the program
  // path stays one word even if it contains blanks.
  std::string line = "'" KILLPROC_PATH "'";
  for (const std::string& a : args) line += " '" + a + "'";
  ProcessHandle h = 0;
  StartRequest request = Command(line);
  request.folder = folder;
  if (!processes.Start(request, &h).ok()) return -1;
  ProcessStatus s;
  // The wait lasts up to 30 seconds. If KillProc has not exited by then, -1 is returned, which no
  // expected count matches.
  WaitUntil([&] {
    s = processes.Poll(h);
    return s.state == ProcessState::kExited;
  }, 30);
  return s.state == ProcessState::kExited ? s.exit_code : -1;
}

class KillProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Our own copy of sleep, so that only our copies match.
    std::filesystem::copy_file("/bin/sleep", sleeper);
    chmod(sleeper.c_str(), 0755);
  }
  void TearDown() override {
    // StartCopy stores the handle twice, and here the second copy is used as the pid. Terminate is
    // sent even to copies that have already ended, and waitpid with WNOHANG reaps an exited child
    // without blocking teardown.
    for (auto [h, pid] : started) {
      processes.Terminate(h);
      int status;
      waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    }
  }
  // The argument 60 keeps the copy alive longer than any test needs. Each copy is recorded so that
  // TearDown can end it.
  ProcessHandle StartCopy(const std::string& program, const std::string& folder = "") {
    ProcessHandle h = 0;
    StartRequest request = Command(program + " 60");
    request.folder = folder;
    EXPECT_TRUE(processes.Start(request, &h).ok());
    started.emplace_back(h, h);
    return h;
  }
  bool Ended(ProcessHandle h) {
    return WaitUntil([&] { return processes.Poll(h).state == ProcessState::kExited; });
  }
  TempFolder tmp;
  std::string sleeper = tmp / "vtsksleeper";
  PosixProcesses processes;
  std::vector<std::pair<ProcessHandle, ProcessHandle>> started;
};

TEST_F(KillProcTest, EndsEveryCopyOfAnExecutableByPathOrByName) {
  // Each round starts fresh copies, first naming the target by full path and then by bare file
  // name. Both rounds expect exactly the two private copies to end, so KillProc returns 2, while
  // the system sleep survives.
  for (bool by_path : {true, false}) {
    ProcessHandle a = StartCopy(sleeper);
    ProcessHandle b = StartCopy(sleeper);
    ProcessHandle other = StartCopy("sleep");  // the same program under another path lives on
    ASSERT_TRUE(WaitUntil([&] {  // both have exec'd
      return std::filesystem::read_symlink("/proc/" + std::to_string(b) + "/exe") == sleeper &&
             std::filesystem::read_symlink("/proc/" + std::to_string(a) + "/exe") == sleeper;
    }));

    EXPECT_EQ(RunKillProc({by_path ? sleeper : "vtsksleeper"}), 2) << by_path;

    EXPECT_TRUE(Ended(a));
    EXPECT_TRUE(Ended(b));
    // 128 + SIGTERM shows that the copy was ended by the polite request and not by a forced kill.
    EXPECT_EQ(processes.Poll(a).exit_code, 128 + SIGTERM);
    EXPECT_EQ(processes.Poll(other).state, ProcessState::kRunning);
  }
}

// The script traps TERM with an empty action, so only SIGKILL can end it. After the grace set by
// --grace=300, KillProc must fall back to SIGKILL and count one ended process. The exit code 128 +
// SIGKILL confirms which signal ended it.
TEST_F(KillProcTest, KillsAfterTheGracePeriodWhatIgnoresTheRequest) {
  const std::string stubborn = tmp / "stubborn.sh";
  WriteFile(stubborn, "#!/bin/sh\ntrap '' TERM\nwhile :; do sleep 0.1; done\n", 0755);
  ProcessHandle h = StartCopy(stubborn);
  ASSERT_TRUE(WaitUntil([&] { return processes.Poll(h).state == ProcessState::kRunning; }));
  // The running state alone does not prove the shell has read its trap line. Without this pause,
  // TERM could end the script early and the SIGKILL expectation would fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the trap is set

  EXPECT_EQ(RunKillProc({"--grace=300", stubborn}), 1);
  EXPECT_TRUE(Ended(h));
  EXPECT_EQ(processes.Poll(h).exit_code, 128 + SIGKILL);
}

// Both copies look the same in the kernel's 15-character short name, so only the full executable
// path tells them apart. Exactly one copy must end.
TEST_F(KillProcTest, ALongNameIsMatchedWholeNotByItsFirstFifteenCharacters) {
  // Two programs whose names share the 15 characters the kernel keeps.
  const std::string first = tmp / "vtsk-sleeper-long-one";
  const std::string second = tmp / "vtsk-sleeper-long-two";
  for (const std::string& copy : {first, second}) {
    std::filesystem::copy_file("/bin/sleep", copy);
    chmod(copy.c_str(), 0755);
  }
  ProcessHandle a = StartCopy(first);
  ProcessHandle b = StartCopy(second);
  ASSERT_TRUE(WaitUntil([&] {
    return std::filesystem::read_symlink("/proc/" + std::to_string(a) + "/exe") == first &&
           std::filesystem::read_symlink("/proc/" + std::to_string(b) + "/exe") == second;
  }));

  EXPECT_EQ(RunKillProc({"vtsk-sleeper-long-one"}), 1);
  EXPECT_TRUE(Ended(a));
  EXPECT_EQ(processes.Poll(b).state, ProcessState::kRunning);
}

TEST_F(KillProcTest, AScriptNamedRelativelyIsTheOneInItsOwnFolder) {
  // Two different scripts of one name; the running one was started as
  // "sh victim.sh" in folder A. KillProc runs in folder B.
  const std::string script = "#!/bin/sh\nwhile :; do sleep 0.1; done\n";
  WriteFile(tmp / "A/victim.sh", script, 0755);
  WriteFile(tmp / "B/victim.sh", script, 0755);
  struct Case {
    std::string target;
    int ended;
  } cases[] = {
      {tmp / "B/victim.sh", 0},  // same name, but not the script that runs
      {tmp / "A/victim.sh", 1},
  };
  // The shell is started in A with a relative script name, so its command line holds only
  // "victim.sh" and the folder has to come from the process itself.
  ProcessHandle h = StartCopy("sh victim.sh", tmp / "A");
  ASSERT_TRUE(WaitUntil([&] {  // the shell has exec'd
    return testing::ReadFile("/proc/" + std::to_string(h) + "/cmdline").find("victim.sh") !=
           std::string::npos;
  }));
  // The order matters: the non-matching B case runs while the script is still alive, and the A
  // case then ends it.
  for (const Case& c : cases) {
    EXPECT_EQ(RunKillProc({c.target}, tmp / "B"), c.ended) << c.target;
    EXPECT_EQ(processes.Poll(h).state,
              c.ended ? ProcessState::kExited : ProcessState::kRunning) << c.target;
  }
}

// Calling KillProc with no argument at all also exits with 0, ending nothing.
TEST_F(KillProcTest, EndsNothingWhenNothingMatches) {
  EXPECT_EQ(RunKillProc({tmp / "never-started"}), 0);
  EXPECT_EQ(RunKillProc({}), 0);
}

}  // namespace
}  // namespace vtsk
