// The real vtsk program, run as a process on a temporary data folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/cli_process.h"

namespace vtsk::cli_test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class VtskTest : public testing::Test {
 protected:
  ProcessResult Vtsk(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(data_);
    return RunVtsk(args, env_);
  }
  // Everything a bad command could have changed, as the program shows it.
  std::string Snapshot() {
    return Vtsk({"list", "--all", "--json"}).out + Vtsk({"holiday", "list"}).out +
           Vtsk({"config"}).out;
  }

  TempFolder sandbox_;
  std::string data_ = sandbox_ / "data";
  std::vector<std::string> env_ = SandboxEnvironment(sandbox_.path());
};

TEST_F(VtskTest, WeeklyTaskWithHolidayShiftIsListedAndPreviewed) {
  // Given a Monday/Friday task at 09:00 whose occurrences on holidays move to
  // the next day, and a holiday on Friday 8 January 2027.
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  const ProcessResult added =
      Vtsk({"add", "--description", "Weekly report", "--command", "/bin/true", "--rule",
            "day-of-week", "--days", "mon,fri", "--date", "2027-01-04", "--time", "09:00",
            "--except", "holidays", "--shift", "next"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(added.out, "1\n");   // the new ID alone
  EXPECT_EQ(added.err, "");

  const ProcessResult listed = Vtsk({"list", "--json"});
  ASSERT_EQ(listed.exit_code, 0);
  EXPECT_THAT(listed.out, StartsWith("[\n{\"id\":1,\"description\":\"Weekly report\""));
  EXPECT_THAT(listed.out, HasSubstr("\"rule\":\"Day of Week\",\"days\":\"mon,fri\""));
  EXPECT_THAT(listed.out, HasSubstr("\"date\":\"2027-01-04\",\"time\":\"09:00\""));
  EXPECT_THAT(listed.out, HasSubstr("\"except\":[\"holidays\"]"));
  EXPECT_THAT(listed.out, HasSubstr("\"shift\":\"Next Day\""));
  EXPECT_EQ(listed.out.substr(listed.out.size() - 4), "}\n]\n");

  // Then the Friday holiday runs on Saturday and nothing else moves.
  const ProcessResult next = Vtsk({"next", "1", "-n", "5"});
  ASSERT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(next.out,
            "2027-01-04 09:00\n"
            "2027-01-09 09:00 (moved from 2027-01-08)\n"
            "2027-01-11 09:00\n"
            "2027-01-15 09:00\n"
            "2027-01-18 09:00\n");
  // Nothing was written by the preview.
  EXPECT_THAT(Vtsk({"list", "--json"}).out, HasSubstr("\"date\":\"2027-01-04\""));
}

TEST_F(VtskTest, TaskSavedOnAHolidayGetsItsShiftedCopy) {
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  const ProcessResult added =
      Vtsk({"add", "--description", "Backup", "--command", "/bin/true", "--days", "fri",
            "--date", "2027-01-08", "--time", "18:30", "--except", "holidays,weekends",
            "--shift", "previous"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(added.out, "1\n");

  // The task keeps its date, passed over; a one-time copy runs on Thursday.
  const ProcessResult all = Vtsk({"list"});
  EXPECT_THAT(all.out, HasSubstr("     2  2027-01-07 18:30  Run Program     enabled   Backup"));
  EXPECT_THAT(all.out, HasSubstr("     1  2027-01-08 18:30  Run Program     skip-next Backup"));
  EXPECT_EQ(Vtsk({"next", "1", "-n", "2"}).out,
            "2027-01-07 18:30 (moved from 2027-01-08)\n2027-01-15 18:30\n");
}

TEST_F(VtskTest, DateOffTheRuleIsWarnedAboutAndStillAdded) {
  const ProcessResult added = Vtsk({"add", "--description", "Tuesday on a Monday rule", "--days",
                                    "mon", "--date", "2027-01-05", "--time", "08:00"});
  EXPECT_EQ(added.exit_code, 0);
  EXPECT_EQ(added.out, "1\n");
  EXPECT_THAT(added.err, HasSubstr("Date given does not match schedule type."));
}

TEST_F(VtskTest, WithoutADateTheTaskStartsAtItsFirstMomentFromNowOn) {
  // Given a weekly task at 00:00 (a moment already past today) for each one
  // weekday, with no --date: each is dated on its weekday within the next
  // seven days and never today, and no warning is printed.
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const char* const days[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  for (int weekday = 0; weekday < 7; ++weekday) {
    SCOPED_TRACE(days[weekday]);
    const ProcessResult added = Vtsk({"add", "--description", "Weekly", "--message", "x",
                                      "--days", days[weekday], "--time", "00:00"});
    ASSERT_EQ(added.exit_code, 0) << added.err;
    EXPECT_EQ(added.err, "");
    const ProcessResult shown = Vtsk({"show", added.out.substr(0, added.out.size() - 1), "--json"});
    const auto at = shown.out.find("\"date\":\"");
    ASSERT_NE(at, std::string::npos) << shown.out;
    std::tm date{};
    ASSERT_NE(strptime(shown.out.substr(at + 8, 10).c_str(), "%Y-%m-%d", &date), nullptr);
    date.tm_hour = 12;
    date.tm_isdst = -1;
    std::tm noon_today = today;
    noon_today.tm_hour = 12;
    noon_today.tm_min = noon_today.tm_sec = 0;
    noon_today.tm_isdst = -1;
    const double days_ahead = std::difftime(std::mktime(&date), std::mktime(&noon_today)) / 86400;
    EXPECT_EQ(date.tm_wday, weekday);
    EXPECT_GE(days_ahead, 0.9);   // never today: 00:00 has passed (or is passing)
    EXPECT_LE(days_ahead, 7.1);
  }
}

TEST_F(VtskTest, DisableEnableRemoveAndHolidayRemove) {
  ASSERT_EQ(Vtsk({"add", "--description", "First", "--date", "2027-01-04", "--time", "09:00"}).out,
            "1\n");
  ASSERT_EQ(Vtsk({"add", "--description", "Second", "--date", "2027-01-05", "--time", "09:00",
                  "--category", "Office"})
                .out,
            "2\n");
  ASSERT_EQ(Vtsk({"disable", "1"}).exit_code, 0);
  // A disabled task leaves the due list and comes back when enabled.
  EXPECT_EQ(Vtsk({"list", "-n", "1", "--json"}).out.find("\"id\":2,"), 3u);
  EXPECT_THAT(Vtsk({"list", "--all"}).out, HasSubstr("disabled  First"));
  ASSERT_EQ(Vtsk({"enable", "1"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"list", "-n", "1", "--json"}).out.find("\"id\":1,"), 3u);
  EXPECT_THAT(Vtsk({"show", "2"}).out, HasSubstr("Category:       Office"));

  ASSERT_EQ(Vtsk({"remove", "1"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"show", "1"}).exit_code, 2);
  EXPECT_EQ(Vtsk({"list", "--all", "--json"}).out.find("\"id\":1,"), std::string::npos);

  ASSERT_EQ(Vtsk({"holiday", "add", "2027-12-25", "Christmas", "--annual"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"holiday", "list"}).out, "2027-12-25  Christmas  (annual)\n");
  ASSERT_EQ(Vtsk({"holiday", "remove", "2027-12-25"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"holiday", "list"}).out, "");
}

TEST_F(VtskTest, AShiftedCopyFollowsItsTaskAndItsHolidays) {
  // Given a weekly Friday task at 09:00 shifted to the next day over
  // holidays, and a holiday added afterwards on its date.
  ASSERT_EQ(Vtsk({"add", "--description", "Backup", "--command", "/bin/true", "--days", "fri",
                  "--date", "2027-01-08", "--time", "09:00", "--except", "holidays", "--shift",
                  "next"})
                .out,
            "1\n");
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  // Then the task is passed over on the holiday and its copy runs on Saturday.
  EXPECT_EQ(Vtsk({"next", "1", "-n", "2"}).out,
            "2027-01-09 09:00 (moved from 2027-01-08)\n2027-01-15 09:00\n");
  EXPECT_THAT(Vtsk({"list"}).out,
              HasSubstr("     2  2027-01-09 09:00  Run Program     enabled   Backup"));

  // Switched off, the copy is switched off too; switched on, it is back.
  ASSERT_EQ(Vtsk({"disable", "1"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"list", "--json"}).out, "[]\n");
  ASSERT_EQ(Vtsk({"enable", "1"}).exit_code, 0);
  const std::string listed = Vtsk({"list"}).out;
  EXPECT_EQ(listed.find("2027-01-09 09:00"), listed.rfind("2027-01-09 09:00"));   // one copy
  EXPECT_EQ(Vtsk({"next", "1", "-n", "1"}).out, "2027-01-09 09:00 (moved from 2027-01-08)\n");

  // The holiday removed, the task runs on its own date again.
  ASSERT_EQ(Vtsk({"holiday", "remove", "2027-01-08"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"next", "1", "-n", "1"}).out, "2027-01-08 09:00\n");
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);

  // Removed, the task takes its copy with it.
  ASSERT_EQ(Vtsk({"remove", "1"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"list", "--all", "--json"}).out, "[]\n");
}

TEST_F(VtskTest, AnAnnualHolidayGivenWithAPastYearConcernsItsNextDate) {
  // Given a task every seven days at 09:00 from 20 days ahead that moves over holidays
  // to the next day, and an annual holiday added for its first date but two
  // years back.
  const std::time_t ahead = std::time(nullptr) + 20 * 86400;
  std::tm day{};
  localtime_r(&ahead, &day);
  if (day.tm_mon == 1 && day.tm_mday == 29) day.tm_mday = 28;
  char task_date[16], holiday_date[16], next_day[16];
  std::strftime(task_date, sizeof task_date, "%Y-%m-%d", &day);
  std::tm past = day;
  past.tm_year -= 2;
  std::strftime(holiday_date, sizeof holiday_date, "%Y-%m-%d", &past);
  std::tm following = day;
  following.tm_mday += 1;
  following.tm_hour = 12;
  following.tm_isdst = -1;
  std::mktime(&following);
  std::strftime(next_day, sizeof next_day, "%Y-%m-%d", &following);
  ASSERT_EQ(Vtsk({"add", "--description", "Every week", "--rule", "custom", "--every", "7",
                  "--unit", "days", "--date", task_date, "--time", "09:00", "--except",
                  "holidays", "--shift", "next"})
                .exit_code,
            0);
  ASSERT_EQ(Vtsk({"holiday", "add", holiday_date, "Anniversary", "--annual"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"next", "1", "-n", "1"}).out,
            std::string(next_day) + " 09:00 (moved from " + task_date + ")\n");
}

TEST_F(VtskTest, TwoIdenticalSwitchesAtOnceBothSucceed) {
  ASSERT_EQ(Vtsk({"add", "--description", "First", "--date", "2027-01-04", "--time", "09:00"}).out,
            "1\n");
  for (int round = 0; round < 10; ++round) {
    const char* command = round % 2 == 0 ? "disable" : "enable";
    SCOPED_TRACE(command);
    std::vector<int> pids;
    for (int i = 0; i < 2; ++i) {
      pids.push_back(StartVtsk({command, "1", "--data", data_}, env_,
                               sandbox_ / ("switch" + std::to_string(i) + ".out"),
                               sandbox_ / ("switch" + std::to_string(i) + ".err")));
    }
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0)
          << ReadFile(sandbox_ / ("switch" + std::to_string(i) + ".err"));
    }
  }
}

TEST_F(VtskTest, ATimeRangeEndingAtMidnightExcludesTheLateEvening) {
  const ProcessResult added =
      Vtsk({"add", "--description", "Hourly", "--rule", "custom", "--every", "1", "--unit",
            "hours", "--date", "2027-01-04", "--time", "21:00", "--except-time", "22:00-00:00"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const std::string next = Vtsk({"next", "1", "-n", "4"}).out;
  EXPECT_THAT(next, StartsWith("2027-01-04 21:00\n2027-01-04 23:59\n"));
  EXPECT_THAT(next, testing::Not(HasSubstr("2027-01-04 22:00")));
  EXPECT_THAT(next, testing::Not(HasSubstr("2027-01-04 23:00")));
}

TEST_F(VtskTest, BadInputIsRefusedWithOneLineAndChangesNothing) {
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  ASSERT_EQ(Vtsk({"add", "--description", "Existing", "--date", "2027-01-04", "--time", "09:00"})
                .exit_code,
            0);
  const std::string before = Snapshot();

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {{"add", "--description", "x", "--date", "2027-02-30"}, 2, "--date: '2027-02-30'"},
      {{"add", "--description", "x", "--date", "01/04/2027"}, 2, "--date"},
      {{"add", "--description", "x", "--time", "24:00"}, 2, "--time: '24:00'"},
      {{"add", "--description", "x", "--rule", "weekly"}, 2, "--rule: 'weekly'"},
      {{"add", "--description", "x", "--days", "mon,funday"}, 2, "'funday'"},
      {{"add", "--description", "x", "--rule", "custom", "--every", "0", "--unit", "days"}, 2,
       "--every"},
      {{"add", "--description", "x", "--rule", "custom", "--every", "2", "--unit", "fortnights"}, 2,
       "--unit: 'fortnights'"},
      {{"add", "--description", "x", "--except", "sundays"}, 2, "--except: 'sundays'"},
      {{"add", "--description", "x", "--date", "2027-01-01", "--advance-warning",
        "2027-01-02 10:00"},
       2, "Advanced Warning cannot be after scheduled task."},
      {{"add", "--description", "x", "--date", "2027-01-01", "--advance-warning", "2027-01-01 "},
       2, "--advance-warning: '2027-01-01 '"},
      {{"add", "--description", "x", "--advance-warning", "2027-01-01"}, 2, "--advance-warning"},
      {{"add", "--description", "x", "--type", "run"}, 2, "--command"},
      {{"add", "--date", "2027-01-01"}, 2, "--description"},
      {{"add", "--description", "x", "--colour", "red"}, 2, "unknown option --colour"},
      {{"show", "42"}, 2, "no task with ID 42"},
      {{"next", "42"}, 2, "no task with ID 42"},
      {{"remove", "42"}, 2, "no task with ID 42"},
      {{"enable", "42"}, 2, "no task with ID 42"},
      {{"disable", "0"}, 2, "bad task ID '0'"},
      {{"next", "1", "-n", "many"}, 2, "-n: 'many'"},
      {{"holiday", "add", "2027-13-01", "Nope"}, 2, "bad date '2027-13-01'"},
      {{"holiday", "add", "2027-01-08", "Again"}, 2, "already a holiday on 2027-01-08"},
      {{"holiday", "remove", "2027-05-05"}, 2, "no holiday on 2027-05-05"},
      {{"config", "NoSuchKey", "1"}, 2, "unknown setting 'NoSuchKey'"},
      {{"config", "LogEvents", "maybe"}, 2, "LogEvents: 'maybe'"},
      {{"config", "ScriptingDelay", "10"}, 2, "ScriptingDelay"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProcessResult r = Vtsk(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("vtsk: "));
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(VtskTest, BadInputOnAFreshFolderCreatesNothing) {
  // No data folder, no store, no profile file is made for a refused command.
  const std::vector<std::vector<std::string>> cases = {
      {"config", "CurrentUser", "bob"},
      {"config", "Monitor Windows", "xterm\nDebug=1"},
      {"config", "LogEvents", "maybe"},
      {"add", "--description", "x", "--advance-warning", "2027-01-01 "},
      {"add", "--description", "x", "--date", "2027-02-30"},
      {"holiday", "add", "2027-13-01", "Nope"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const ProcessResult r = Vtsk(args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_THAT(r.err, StartsWith("vtsk: "));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(FileExists(data_));
    EXPECT_FALSE(FileExists(sandbox_ / "config/vantaskel"));
  }
}

TEST_F(VtskTest, UnwritableDataFolderFailsWithExitOne) {
  // A folder below a regular file cannot be made, not even by root.
  WriteFile(sandbox_ / "blocker", "not a folder");
  const std::string bad = sandbox_ / "blocker/data";
  const std::vector<std::vector<std::string>> commands = {
      {"add", "--description", "x"},
      {"holiday", "add", "2027-01-08", "Founders Day"},
      {"config", "LogEvents", "1"},
      {"run"},
  };
  for (std::vector<std::string> args : commands) {
    SCOPED_TRACE(args[0]);
    args.push_back("--data");
    args.push_back(bad);
    const ProcessResult r = RunVtsk(args, env_);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("vtsk: cannot create the data folder " + bad));
  }
  EXPECT_EQ(ReadFile(sandbox_ / "blocker"), "not a folder");
}

TEST_F(VtskTest, HeadlessSchedulerRunsDueTaskAndLogsUntilSigterm) {
  ASSERT_EQ(Vtsk({"config", "LogEvents", "1"}).exit_code, 0);
  const std::string out_file = sandbox_ / "ran.txt";
  WriteFile(sandbox_ / "job.sh", "#!/bin/sh\necho ran > \"$1\"\n", /*executable=*/true);
  // Due four seconds from now (to the second).
  const std::time_t due = std::time(nullptr) + 4;
  std::tm local{};
  localtime_r(&due, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  const ProcessResult added =
      Vtsk({"add", "--description", "Write a file", "--command",
            (sandbox_ / "job.sh") + " " + out_file, "--rule", "once", "--date", date, "--time",
            time});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  ASSERT_EQ(Vtsk({"add", "--description", "Say hello", "--message", "Hello there", "--rule",
                  "once", "--date", date, "--time", time})
                .exit_code,
            0);

  const int pid = StartVtsk({"run", "--data", data_}, env_, sandbox_ / "run.out",
                            sandbox_ / "run.err");
  ASSERT_GT(pid, 0);
  // Both tasks are due at one moment: they are handled on consecutive ticks.
  auto both_handled = [&] {
    return FileExists(out_file) &&
           ReadFile(sandbox_ / "run.out").find("Reminder: ") != std::string::npos;
  };
  for (int i = 0; i < 300 && !both_handled(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(ReadFile(out_file), "ran\n");
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal instead of stopping cleanly";
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(sandbox_ / "run.err");

  EXPECT_TRUE(FileExists(data_ + "/KEYCODES.TXT"));
  const std::string log = ReadFile(data_ + "/VTSKEvnt.LOG");
  const auto started = log.find("Started");
  const auto ran = log.find("Run Program");
  const auto exited = log.find("Exit Vantaskel");
  ASSERT_NE(started, std::string::npos) << log;
  ASSERT_NE(ran, std::string::npos) << log;
  ASSERT_NE(exited, std::string::npos) << log;
  EXPECT_LT(started, ran);
  EXPECT_LT(ran, exited);
  EXPECT_THAT(log, HasSubstr(sandbox_ / "job.sh"));
  const std::string report = ReadFile(sandbox_ / "run.out");
  EXPECT_THAT(report, HasSubstr("Caption: Vantaskel"));
  EXPECT_THAT(report, HasSubstr("Status: Next: Write a file"));
  EXPECT_THAT(report, HasSubstr("Reminder: Say hello: Hello there"));
  // The one-time task is gone; its history copy stays, disabled.
  EXPECT_EQ(Vtsk({"list", "--json"}).out, "[]\n");
  EXPECT_THAT(Vtsk({"list", "--all"}).out, HasSubstr("history   Write a file"));
  EXPECT_THAT(Vtsk({"list", "--all"}).out, HasSubstr("history   Say hello"));
  EXPECT_THAT(Vtsk({"log", "-n", "3"}).out, HasSubstr("Exit Vantaskel"));
}

TEST_F(VtskTest, HelpAndVersion) {
  const ProcessResult version = RunVtsk({"--version"}, env_);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_THAT(version.out, StartsWith("vtsk 1.5a"));
  const ProcessResult help = Vtsk({"add", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_THAT(help.out, HasSubstr("--except-time HH:MM-HH:MM"));
  EXPECT_THAT(help.out, HasSubstr("--data DIR"));
  EXPECT_FALSE(FileExists(data_)) << "--help must not create the data folder";
}

}  // namespace
}  // namespace vtsk::cli_test
