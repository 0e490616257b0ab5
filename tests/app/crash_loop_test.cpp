// `vtsk run` killed at random moments while tasks fall due: every occurrence
// is started at most once, and the store stays sound.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "store/case_fold.h"
#include "tests/app/cli_process.h"

namespace vtsk::cli_test {
namespace {

using Clock = std::chrono::steady_clock;

std::string LocalText(std::time_t t, const char* format) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

std::string IntegrityCheck(const std::string& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    RegisterFoldCollation(db);   // the keyed text columns are ordered by it
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(CrashLoop, KilledSchedulersStartEveryOccurrenceAtMostOnce) {
  TempFolder sandbox;
  const std::string data = sandbox / "data";
  const std::vector<std::string> env = SandboxEnvironment(sandbox.path());
  auto vtsk = [&](std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(data);
    return RunVtsk(args, env);
  };
  const std::string starts = sandbox / "starts.txt";
  WriteFile(sandbox / "start.sh", "#!/bin/sh\necho \"$1\" >> \"$2\"\n", /*executable=*/true);

  // Twelve one-time tasks due a second apart from three seconds on (the loop
  // below kills a scheduler every 0.3 to 2.8 seconds for 15 seconds), and one
  // repeating every minute (one occurrence within the test).
  constexpr int kOnce = 12;
  const std::time_t first = std::time(nullptr) + 3;
  auto add = [&](const std::string& id, std::time_t due, std::vector<std::string> rule) {
    std::vector<std::string> args = {"add", "--description", "Task " + id, "--command",
                                     (sandbox / "start.sh") + " " + id + " " + starts, "--date",
                                     LocalText(due, "%Y-%m-%d"), "--time",
                                     LocalText(due, "%H:%M:%S")};
    args.insert(args.end(), rule.begin(), rule.end());
    const ProcessResult added = vtsk(args);
    ASSERT_EQ(added.exit_code, 0) << added.err;
  };
  for (int i = 0; i < kOnce; ++i) add("once" + std::to_string(i), first + i, {"--rule", "once"});
  add("minute", first + 2, {"--rule", "custom", "--every", "1", "--unit", "minutes"});

  const unsigned seed = static_cast<unsigned>(std::time(nullptr));
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetime_ms(300, 2800);
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  int kills = 0;
  while (Clock::now() < deadline) {
    const int pid = StartVtsk({"run", "--data", data}, env, sandbox / "run.out",
                              sandbox / "run.err");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifetime_ms(random)));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ++kills;
  }
  // A last scheduler, stopped cleanly, catches up with what is still due
  // (one task a tick): it runs until every task has started or 12 seconds.
  auto started_ids = [&] {
    std::map<std::string, int> started;
    std::istringstream lines(ReadFile(starts));
    for (std::string id; std::getline(lines, id);) ++started[id];
    return started;
  };
  const int pid = StartVtsk({"run", "--data", data}, env, sandbox / "run.out",
                            sandbox / "run.err");
  ASSERT_GT(pid, 0);
  const auto last = Clock::now() + std::chrono::seconds(12);
  while (Clock::now() < last && started_ids().size() < kOnce + 1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));   // the last child's append

  const std::map<std::string, int> started = started_ids();
  for (const auto& [id, count] : started) EXPECT_EQ(count, 1) << id << " (" << kills << " kills)";
  // At most once, not never: only a start cut off right after its claim
  // may be lost, so nearly all ran.
  EXPECT_GE(started.size(), static_cast<std::size_t>(kOnce / 2)) << kills << " kills";
  EXPECT_EQ(IntegrityCheck(data + "/VTSK.TPS"), "ok");
}

}  // namespace
}  // namespace vtsk::cli_test
