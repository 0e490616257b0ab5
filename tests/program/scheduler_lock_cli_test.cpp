#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/cli_process.h"

namespace vtsk::cli_test {
namespace {

using testing::HasSubstr;

// A second `vtsk run` on a folder whose scheduler runs says who runs it and
// exits 1; the first keeps running and stops cleanly.
TEST(SchedulerLockCliTest, SecondRunOnOneFolderIsRefusedWithTheHolder) {
  TempFolder sandbox;
  const std::string data = sandbox / "data";
  const std::vector<std::string> env = SandboxEnvironment(sandbox.path());
  const int pid = StartVtsk({"run", "--data", data}, env, sandbox / "run.out", sandbox / "run.err");
  ASSERT_GT(pid, 0);
  for (int i = 0; i < 100 && ReadFile(sandbox / "run.out").find("Scheduler running") ==
                                 std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_THAT(ReadFile(sandbox / "run.out"), HasSubstr("Scheduler running"));

  const ProcessResult second = RunVtsk({"run", "--data", data}, env);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_THAT(second.err, HasSubstr("vtsk run (process " + std::to_string(pid) + ")"));
  EXPECT_THAT(second.err, HasSubstr(data));
  // Editing beside the running scheduler stays allowed.
  std::vector<std::string> add = {"add", "--description", "x", "--data", data};
  EXPECT_EQ(RunVtsk(add, env).exit_code, 0);

  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Once it has stopped, the folder can be scheduled again.
  const int again = StartVtsk({"run", "--data", data}, env, sandbox / "again.out",
                              sandbox / "again.err");
  for (int i = 0; i < 100 && ReadFile(sandbox / "again.out").find("Scheduler running") ==
                                 std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_THAT(ReadFile(sandbox / "again.out"), HasSubstr("Scheduler running"));
  kill(again, SIGTERM);
  waitpid(again, &status, 0);
}

}  // namespace
}  // namespace vtsk::cli_test
