// The real vtsk program, run as a process on a temporary data folder.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/cli_process.h"

namespace vtsk::cli_test {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::StartsWith;

// The lines of `vtsk next` without the time left at their end ("  in 3
// days 2 h"), which depends on when the test runs.
std::string WithoutTimeLeft(const std::string& text) {
  // Each line is cut at its last double space, for example "Mon 2027-01-04 09:00  in 3 days 2 h"
  // becomes "Mon 2027-01-04 09:00", and every line gets a newline, even a last line that had none.
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // A "(moved from ...)" suffix is joined by single spaces only, so it survives the cut; only
    // the text after the last double space goes.
    const auto left = line.rfind("  ");
    if (left != std::string::npos) line.resize(left);
    out += line + "\n";
    // When the text ends in a newline, start reaches text.size() and the loop stops without adding
    // an empty line.
    start = end + 1;
  }
  return out;
}

class VtskTest : public testing::Test {
 protected:
  // Every command gets this test's own data folder, and args is taken by value so the caller's
  // vector is left unchanged.
  ProcessResult Vtsk(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(data_);
    return RunVtsk(args, env_);
  }
  // Everything a bad command could have changed, as the program shows it.
  std::string Snapshot() {
    // Three reads, of tasks including disabled and history ones, of holidays and of settings, so a
    // refused command that touched any of them changes the string.
    return Vtsk({"list", "--all", "--json"}).out + Vtsk({"holiday", "list"}).out +
           Vtsk({"config"}).out;
  }

  // sandbox_ must stay declared before data_ and env_, because their initializers use it and
  // members are initialized in declaration order.
  TempFolder sandbox_;
  std::string data_ = sandbox_ / "data";
  std::vector<std::string> env_ = SandboxEnvironment(sandbox_.path());
};

TEST_F(VtskTest, WeeklyTaskWithHolidayShiftIsListedAndPreviewed) {
  // Given a Monday/Friday task at 09:00 whose occurrences on holidays move to
  // the next day, and a holiday on Friday 8 January 2027.
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  // 2027-01-04 is a Monday, so the start date matches the rule and no copy is made.
  const ProcessResult added =
      Vtsk({"add", "--description", "Weekly report", "--command", "/bin/true", "--rule",
            "day-of-week", "--days", "mon,fri", "--date", "2027-01-04", "--time", "09:00",
            "--except", "holidays", "--shift", "next"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(added.out, "added task 1 \"Weekly report\", next run Mon 2027-01-04 09:00\n");
  EXPECT_EQ(added.err, "");

  const ProcessResult listed = Vtsk({"list", "--json"});
  ASSERT_EQ(listed.exit_code, 0);
  EXPECT_THAT(listed.out, StartsWith("[\n{\"id\":1,\"description\":\"Weekly report\""));
  EXPECT_THAT(listed.out, HasSubstr("\"rule\":\"day-of-week\",\"days\":\"mon,fri\""));
  EXPECT_THAT(listed.out, HasSubstr("\"date\":\"2027-01-04\",\"time\":\"09:00\""));
  EXPECT_THAT(listed.out, HasSubstr("\"except\":\"holidays\""));
  EXPECT_THAT(listed.out, HasSubstr("\"shift\":\"next\""));
  // The JSON list ends with the last object's brace, then the closing bracket, each on a line of
  // its own.
  EXPECT_EQ(listed.out.substr(listed.out.size() - 4), "}\n]\n");

  // Then the Friday holiday runs on Saturday and nothing else moves.
  const ProcessResult next = Vtsk({"next", "1", "-n", "5"});
  ASSERT_EQ(next.exit_code, 0) << next.err;
  EXPECT_EQ(WithoutTimeLeft(next.out),
            "Mon 2027-01-04 09:00\n"
            "Sat 2027-01-09 09:00 (moved from 2027-01-08)\n"
            "Mon 2027-01-11 09:00\n"
            "Fri 2027-01-15 09:00\n"
            "Mon 2027-01-18 09:00\n");
  // The raw output still carries the time left after two spaces, which WithoutTimeLeft removed
  // above.
  EXPECT_THAT(next.out, StartsWith("Mon 2027-01-04 09:00  in "));
  // Nothing was written by the preview.
  EXPECT_THAT(Vtsk({"list", "--json"}).out, HasSubstr("\"date\":\"2027-01-04\""));
}

// The task's own date is the holiday, so shifting to the previous day lands on Thursday 7 January,
// a weekday that is no holiday.
TEST_F(VtskTest, TaskSavedOnAHolidayGetsItsShiftedCopy) {
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  const ProcessResult added =
      Vtsk({"add", "--description", "Backup", "--command", "/bin/true", "--days", "fri",
            "--date", "2027-01-08", "--time", "18:30", "--except", "holidays,weekends",
            "--shift", "previous"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(added.out, "added task 1 \"Backup\", next run Thu 2027-01-07 18:30\n");

  // The task keeps its date, passed over; a one-time copy runs on Thursday.
  const ProcessResult all = Vtsk({"list"});
  // The copy takes the next ID, 2, and lists first because it is due earlier; the original keeps
  // ID 1 and is marked skip-next.
  EXPECT_THAT(all.out, ContainsRegex("     2  Thu 2027-01-07 18:30  in [0-9a-z ]+ +Run Program"
                                     "     enabled   Backup"));
  EXPECT_THAT(all.out, ContainsRegex("     1  Fri 2027-01-08 18:30  in [0-9a-z ]+ +Run Program"
                                     "     skip-next Backup"));
  EXPECT_EQ(WithoutTimeLeft(Vtsk({"next", "1", "-n", "2"}).out),
            "Thu 2027-01-07 18:30 (moved from 2027-01-08)\nFri 2027-01-15 18:30\n");
}

// 2027-01-05 is a Tuesday under a Monday rule, so a warning goes to standard error while the task
// is still saved and only its ID is printed.
TEST_F(VtskTest, DateOffTheRuleIsWarnedAboutAndStillAdded) {
  const ProcessResult added = Vtsk({"add", "--quiet", "--description", "Tuesday on a Monday rule",
                                    "--days", "mon", "--date", "2027-01-05", "--time", "08:00"});
  EXPECT_EQ(added.exit_code, 0);
  EXPECT_EQ(added.out, "1\n");
  EXPECT_THAT(added.err, HasSubstr("Date given does not match schedule type."));
}

TEST_F(VtskTest, WithoutADateTheTaskStartsAtItsFirstMomentFromNowOn) {
  // Given a weekly task at 00:00 (a moment already past today) for each one
  // weekday, with no --date: each is dated on its weekday within the next
  // seven days and never today, and no warning is printed.
  const std::time_t now = std::time(nullptr);
  // Today is read once, before the loop, so a run crossing midnight could put a day boundary
  // inside the measured span; the 0.9 and 7.1 bounds leave room for that.
  std::tm today{};
  localtime_r(&now, &today);
  const char* const days[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
  for (int weekday = 0; weekday < 7; ++weekday) {
    SCOPED_TRACE(days[weekday]);
    const ProcessResult added = Vtsk({"add", "-q", "--description", "Weekly", "--message", "x",
                                      "--days", days[weekday], "--time", "00:00"});
    ASSERT_EQ(added.exit_code, 0) << added.err;
    EXPECT_EQ(added.err, "");
    // The quiet add prints the ID and a newline, and the newline is dropped here.
    const ProcessResult shown = Vtsk({"show", added.out.substr(0, added.out.size() - 1), "--json"});
    const auto at = shown.out.find("\"date\":\"");
    ASSERT_NE(at, std::string::npos) << shown.out;
    std::tm date{};
    // The offset 8 skips the key and opening quote, "date":" , and ten characters hold YYYY-MM-DD.
    ASSERT_NE(strptime(shown.out.substr(at + 8, 10).c_str(), "%Y-%m-%d", &date), nullptr);
    // Both dates are set to noon with tm_isdst at -1, so a daylight-saving change between them
    // moves the difference by an hour, not past a day boundary.
    date.tm_hour = 12;
    date.tm_isdst = -1;
    std::tm noon_today = today;
    noon_today.tm_hour = 12;
    noon_today.tm_min = noon_today.tm_sec = 0;
    noon_today.tm_isdst = -1;
    const double days_ahead = std::difftime(std::mktime(&date), std::mktime(&noon_today)) / 86400;
    EXPECT_EQ(date.tm_wday, weekday);
    // For example, on a Wednesday the "wed" task is already past 00:00 today, so it lands a week
    // ahead, with days_ahead near 7, which is still within 7.1.
    EXPECT_GE(days_ahead, 0.9);   // never today: 00:00 has passed (or is passing)
    EXPECT_LE(days_ahead, 7.1);
  }
}

TEST_F(VtskTest, DisableEnableRemoveAndHolidayRemove) {
  ASSERT_EQ(
      Vtsk({"add", "-q", "--description", "First", "--date", "2027-01-04", "--time", "09:00"}).out,
      "1\n");
  ASSERT_EQ(Vtsk({"add", "-q", "--description", "Second", "--date", "2027-01-05", "--time",
                  "09:00", "--category", "Office"})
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
  // Exit code 2 is what the tests expect for a bad argument, here an ID that no longer exists.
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
  ASSERT_EQ(Vtsk({"add", "-q", "--description", "Backup", "--command", "/bin/true", "--days",
                  "fri", "--date", "2027-01-08", "--time", "09:00", "--except", "holidays",
                  "--shift", "next"})
                .out,
            "1\n");
  // The holiday comes after the task is saved, so the copy must be made on the holiday change, not
  // on the task's save.
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  // Then the task is passed over on the holiday and its copy runs on Saturday.
  EXPECT_EQ(WithoutTimeLeft(Vtsk({"next", "1", "-n", "2"}).out),
            "Sat 2027-01-09 09:00 (moved from 2027-01-08)\nFri 2027-01-15 09:00\n");
  EXPECT_THAT(Vtsk({"list"}).out,
              ContainsRegex("     2  Sat 2027-01-09 09:00  in [0-9a-z ]+ +Run Program"
                            "     enabled   Backup"));

  // Switched off, the copy is switched off too; switched on, it is back.
  ASSERT_EQ(Vtsk({"disable", "1"}).exit_code, 0);
  // The copy is disabled with its task, so the due list is empty.
  EXPECT_EQ(Vtsk({"list", "--json"}).out, "[]\n");
  ASSERT_EQ(Vtsk({"enable", "1"}).exit_code, 0);
  const std::string listed = Vtsk({"list"}).out;
  // The date appears at most once, so enabling again did not add a second copy.
  EXPECT_EQ(listed.find("2027-01-09 09:00"), listed.rfind("2027-01-09 09:00"));   // one copy
  EXPECT_EQ(WithoutTimeLeft(Vtsk({"next", "1", "-n", "1"}).out),
            "Sat 2027-01-09 09:00 (moved from 2027-01-08)\n");

  // The holiday removed, the task runs on its own date again.
  ASSERT_EQ(Vtsk({"holiday", "remove", "2027-01-08"}).exit_code, 0);
  EXPECT_EQ(WithoutTimeLeft(Vtsk({"next", "1", "-n", "1"}).out), "Fri 2027-01-08 09:00\n");
  // The holiday is put back so that the removal below has a copy to take with it.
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
  // A 29 February task date has no day in the year two back, so 28 February is used instead.
  if (day.tm_mon == 1 && day.tm_mday == 29) day.tm_mday = 28;
  char task_date[16], holiday_date[16], next_day[16];
  std::strftime(task_date, sizeof task_date, "%Y-%m-%d", &day);
  std::tm past = day;
  past.tm_year -= 2;
  std::strftime(holiday_date, sizeof holiday_date, "%Y-%m-%d", &past);
  std::tm following = day;
  // mktime turns day plus one into a real date across month and year ends; noon and tm_isdst -1
  // keep a daylight-saving change from moving the day.
  following.tm_mday += 1;
  following.tm_hour = 12;
  following.tm_isdst = -1;
  std::mktime(&following);
  // The %a weekday name is the test process's default C-locale abbreviation, the form the child
  // prints under LANG=C.
  std::strftime(next_day, sizeof next_day, "%a %Y-%m-%d", &following);   // as `next` shows it
  ASSERT_EQ(Vtsk({"add", "--description", "Every week", "--rule", "custom", "--every", "7",
                  "--unit", "days", "--date", task_date, "--time", "09:00", "--except",
                  "holidays", "--shift", "next"})
                .exit_code,
            0);
  ASSERT_EQ(Vtsk({"holiday", "add", holiday_date, "Anniversary", "--annual"}).exit_code, 0);
  EXPECT_EQ(WithoutTimeLeft(Vtsk({"next", "1", "-n", "1"}).out),
            std::string(next_day) + " 09:00 (moved from " + task_date + ")\n");
}

TEST_F(VtskTest, TwoIdenticalSwitchesAtOnceBothSucceed) {
  ASSERT_EQ(
      Vtsk({"add", "-q", "--description", "First", "--date", "2027-01-04", "--time", "09:00"}).out,
      "1\n");
  // Ten rounds alternate disable and enable, each time with two processes started together on the
  // same task; every process must exit normally with 0.
  for (int round = 0; round < 10; ++round) {
    const char* command = round % 2 == 0 ? "disable" : "enable";
    SCOPED_TRACE(command);
    std::vector<int> pids;
    for (int i = 0; i < 2; ++i) {
      // Each process writes to its own out and err files, so a failure's message can be read back
      // after waitpid.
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

// Hourly from 21:00 with 22:00 to 00:00 excluded: 22:00 and 23:00 must not appear, and the
// expected second moment is 23:59 on the same day.
TEST_F(VtskTest, ATimeRangeEndingAtMidnightExcludesTheLateEvening) {
  const ProcessResult added =
      Vtsk({"add", "--description", "Hourly", "--rule", "custom", "--every", "1", "--unit",
            "hours", "--date", "2027-01-04", "--time", "21:00", "--except-time", "22:00-00:00"});
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const std::string next = WithoutTimeLeft(Vtsk({"next", "1", "-n", "4"}).out);
  EXPECT_THAT(next, StartsWith("Mon 2027-01-04 21:00\nMon 2027-01-04 23:59\n"));
  EXPECT_THAT(next, testing::Not(HasSubstr("2027-01-04 22:00")));
  EXPECT_THAT(next, testing::Not(HasSubstr("2027-01-04 23:00")));
}

TEST_F(VtskTest, BadInputIsRefusedWithOneLineAndChangesNothing) {
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  ASSERT_EQ(Vtsk({"add", "--description", "Existing", "--date", "2027-01-04", "--time", "09:00"})
                .exit_code,
            0);
  // The snapshot is taken once the holiday and task exist, so the cases below meet a non-empty
  // store.
  const std::string before = Snapshot();

  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  };
  // Every case must exit with 2, print nothing on standard output and give a single line starting
  // "vtsk: " that contains its message.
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
      {{"config", "HistoryExpires", "2147483000"}, 2, "HistoryExpires: '2147483000' (expected a number from 0 to 36500)"},
      {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProcessResult r = Vtsk(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, StartsWith("vtsk: "));
    EXPECT_THAT(r.err, HasSubstr(c.message));
    // Exactly one newline means the refusal is a single line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // All refusals together must leave the tasks, holidays and settings as they were.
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
    // With no data folder given beforehand, a refused command must not create one, nor the profile
    // folder under XDG_CONFIG_HOME.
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
  // args is a copy, so --data can be appended; RunVtsk is called directly because Vtsk would add
  // the sandbox data folder instead.
  for (std::vector<std::string> args : commands) {
    SCOPED_TRACE(args[0]);
    args.push_back("--data");
    args.push_back(bad);
    const ProcessResult r = RunVtsk(args, env_);
    // Exit 1 is the failure to create the folder, unlike the 2 of bad input.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("vtsk: cannot create the data folder " + bad));
  }
  EXPECT_EQ(ReadFile(sandbox_ / "blocker"), "not a folder");
}

TEST_F(VtskTest, HeadlessSchedulerRunsDueTaskAndLogsUntilSigterm) {
  ASSERT_EQ(Vtsk({"config", "LogEvents", "1"}).exit_code, 0);
  const std::string out_file = sandbox_ / "ran.txt";
  // The script writes "ran" into the file named by its first argument, which the command line
  // below supplies.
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

  // The scheduler keeps running until it is signalled, so it is started in the background rather
  // than waited for.
  const int pid = StartVtsk({"run", "--data", data_}, env_, sandbox_ / "run.out",
                            sandbox_ / "run.err");
  ASSERT_GT(pid, 0);
  // Both tasks are due at one moment: they are handled on consecutive ticks.
  auto both_handled = [&] {
    return FileExists(out_file) &&
           ReadFile(sandbox_ / "run.out").find("Reminder: ") != std::string::npos;
  };
  // Polls at most 300 times every 100 ms, 30 seconds in all, and stops as soon as the file exists
  // and the reminder is printed.
  for (int i = 0; i < 300 && !both_handled(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(ReadFile(out_file), "ran\n");
  // SIGTERM must lead to a normal exit with code 0, not to termination by the signal.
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
  // The log must hold the start, then the program run, then the exit, in that order.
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

  // A history copy is not switched on again: it would repeat an old run.
  const std::string all = Vtsk({"list", "--all", "--json"}).out;
  // The first history entry is found by its state, and the nearest object start before it gives
  // its ID.
  const auto history = all.find("\"state\":\"history\"");
  ASSERT_NE(history, std::string::npos) << all;
  // Adding 6 skips {"id": to the first digit, and the ID runs up to the next comma.
  const auto id_at = all.rfind("{\"id\":", history) + 6;
  const std::string id = all.substr(id_at, all.find(',', id_at) - id_at);
  const ProcessResult enabled = Vtsk({"enable", id});
  // Enabling a history copy is refused with exit code 2, and its state stays history.
  EXPECT_EQ(enabled.exit_code, 2);
  EXPECT_THAT(enabled.err, HasSubstr("task " + id + " is a history copy"));
  EXPECT_THAT(Vtsk({"show", id, "--json"}).out, HasSubstr("\"state\":\"history\""));
  // Edited with a new date and switched on, it is a task again.
  const ProcessResult edited = Vtsk({"edit", id, "--date", "2099-01-01", "--unset", "disabled"});
  EXPECT_EQ(edited.exit_code, 0) << edited.err;
  EXPECT_THAT(edited.out, HasSubstr("next run Thu 2099-01-01"));
  EXPECT_THAT(Vtsk({"show", id, "--json"}).out, HasSubstr("\"state\":\"enabled\",\"completed\":false"));
}

TEST_F(VtskTest, EditKeepsTheNumberAndAppliesTheExceptionsAgain) {
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  ASSERT_EQ(Vtsk({"add", "-q", "--description", "Backup", "--command", "/bin/true", "--days",
                  "mon,fri", "--date", "2027-01-04", "--time", "09:00", "--confirm"})
                .out,
            "1\n");
  // A second task makes the copy's ID in the first step come after the highest existing ID.
  ASSERT_EQ(Vtsk({"add", "-q", "--description", "Other", "--date", "2027-01-04"}).out, "2\n");

  struct Step {
    std::vector<std::string> args;
    const char* out;        // the confirmation line
    const char* next;       // `vtsk next 1 -n 2` after it, time left removed
  };
  const Step steps[] = {
      // A holiday on the new date: the date is passed over, a copy runs on
      // the next day (a number after the highest).
      {{"edit", "1", "--date", "2027-01-08", "--except", "holidays", "--shift", "next"},
       "changed task 1 \"Backup\", next run Sat 2027-01-09 09:00\n",
       "Sat 2027-01-09 09:00 (moved from 2027-01-08)\nMon 2027-01-11 09:00\n"},
      // Exceptions left out: the pending copy goes, the task runs on its date.
      {{"edit", "1", "--unset", "except,shift,confirm", "--time", "07:30"},
       "changed task 1 \"Backup\", next run Fri 2027-01-08 07:30\n",
       "Fri 2027-01-08 07:30\nMon 2027-01-11 07:30\n"},
      // A new rule replaces the old rule's days.
      {{"edit", "1", "--rule", "custom", "--every", "2", "--unit", "days", "--description", "B2"},
       "changed task 1 \"B2\", next run Fri 2027-01-08 07:30\n",
       "Fri 2027-01-08 07:30\nSun 2027-01-10 07:30\n"},
  };
  // The steps run in order on task 1, each building on the previous step's state.
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::PrintToString(step.args));
    const ProcessResult r = Vtsk(step.args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, step.out);
    EXPECT_EQ(WithoutTimeLeft(Vtsk({"next", "1", "-n", "2"}).out), step.next);
  }
  const std::string listed = Vtsk({"list", "--all", "--json"}).out;
  // Only tasks 1 and 2 remain as objects, so the copy made in the first step has gone.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), '{'), 2) << listed;   // no copy left
  const std::string shown = Vtsk({"show", "1", "--json"}).out;
  EXPECT_THAT(shown, HasSubstr("\"command\":\"/bin/true\""));   // not given: kept
  EXPECT_THAT(shown, HasSubstr("\"confirm\":false"));
  EXPECT_THAT(shown, HasSubstr("\"rule\":\"custom\""));
  // The custom rule stores every weekday, so the earlier Monday and Friday days no longer apply.
  EXPECT_THAT(shown, HasSubstr("\"days\":\"mon,tue,wed,thu,fri,sat,sun\""));   // mon,fri dropped
}

TEST_F(VtskTest, PreviewPrintsWhatNextPrintsForTheSameTaskSavedAndSavesNothing) {
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day"}).exit_code, 0);
  const std::vector<std::string> task = {"--days", "mon,fri", "--date", "2027-01-04", "--time",
                                         "09:00", "--except", "holidays", "--shift", "previous"};
  // The same task options go to a plain next preview, a dry-run add and a real add, so their
  // outputs can be compared.
  std::vector<std::string> preview = {"next", "-n", "6"};
  preview.insert(preview.end(), task.begin(), task.end());
  std::vector<std::string> dry_run = {"add", "--dry-run", "-n", "6", "--description", "x"};
  dry_run.insert(dry_run.end(), task.begin(), task.end());
  const ProcessResult previewed = Vtsk(preview);
  const ProcessResult dry = Vtsk(dry_run);
  ASSERT_EQ(previewed.exit_code, 0) << previewed.err;
  ASSERT_EQ(dry.exit_code, 0) << dry.err;
  // The snapshot is taken after the preview and the dry run, so the difference found at the end
  // comes from the real add.
  const std::string before = Snapshot();

  std::vector<std::string> add = {"add", "-q", "--description", "Saved"};
  add.insert(add.end(), task.begin(), task.end());
  ASSERT_EQ(Vtsk(add).out, "1\n");
  const std::string saved = WithoutTimeLeft(Vtsk({"next", "1", "-n", "6"}).out);
  EXPECT_THAT(saved, HasSubstr("Thu 2027-01-07 09:00 (moved from 2027-01-08)"));
  // The preview and the dry run must print exactly what next prints for the saved task, time left
  // aside.
  EXPECT_EQ(WithoutTimeLeft(previewed.out), saved);
  EXPECT_EQ(WithoutTimeLeft(dry.out), saved);
  EXPECT_NE(Snapshot(), before);   // only the add changed the store
}

TEST_F(VtskTest, OptionsBeforeTheCommandAndHelpOfACommand) {
  // Global options such as --data and --quiet may come before the command name.
  const ProcessResult added = RunVtsk({"--data", data_, "--quiet", "add", "--description", "x",
                                       "--date", "2027-01-04", "--time", "09:00"},
                                      env_);
  ASSERT_EQ(added.exit_code, 0) << added.err;
  EXPECT_EQ(added.out, "1\n");
  // --data=DIR is accepted as well as --data DIR.
  EXPECT_THAT(RunVtsk({"--json", "--data=" + data_, "list"}, env_).out, StartsWith("[\n{\"id\":1,"));
  const ProcessResult help = RunVtsk({"--help", "edit"}, env_);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: vtsk edit ID"));
  EXPECT_THAT(help.out, HasSubstr("--unset NAMES"));
}

TEST_F(VtskTest, ReadCommandsOnAFolderWithoutAStoreSaySo) {
  // args is a copy for each command; every read command on a folder with no store must fail with 1
  // and name the folder.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"list"}, {"show", "1"}, {"next", "1"}, {"holiday", "list"}, {"edit", "1", "--time", "10:00"}}) {
    SCOPED_TRACE(args[0]);
    const ProcessResult r = Vtsk(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("no data store in " + data_));
  }
  // Reading must not create the store file.
  EXPECT_FALSE(FileExists(data_ + "/VTSK.TPS"));
}

TEST_F(VtskTest, LogSaysWhenLoggingIsOffAndShowsItsColumnsApart) {
  const ProcessResult off = Vtsk({"log"});
  EXPECT_EQ(off.exit_code, 0);
  // With logging off, log still exits 0 and puts its hint on standard error.
  EXPECT_THAT(off.err, HasSubstr("event logging is off; turn it on with: vtsk config LogEvents 1"));

  ASSERT_EQ(Vtsk({"config", "LogEvents", "1"}).exit_code, 0);
  // The log is written as raw records, with date and time run together and each line ended by CR
  // LF; the output below splits them into columns and drops the CR.
  WriteFile(data_ + "/VTSKEvnt.LOG",
            "10/31/195917:05     Run Program                   notepad.exe\r\n"
            "10/31/195917:06     Exit Vantaskel\r\n");
  const ProcessResult on = Vtsk({"log"});
  EXPECT_EQ(on.err, "");
  EXPECT_EQ(on.out,
            "10/31/1959  17:05       Run Program                     notepad.exe\n"
            "10/31/1959  17:06       Exit Vantaskel\n");
  // -n 1 keeps only the last record.
  EXPECT_EQ(Vtsk({"log", "--json", "-n", "1"}).out,
            "[\n{\"date\":\"10/31/1959\",\"time\":\"17:06\",\"label\":\"Exit Vantaskel\","
            "\"data\":\"\"}\n]\n");
}

TEST_F(VtskTest, ChangesSayWhatTheyDidAndRefusalsSayWhy) {
  ASSERT_EQ(Vtsk({"holiday", "add", "2027-01-08", "Founders Day", "--annual"}).exit_code, 0);
  EXPECT_EQ(Vtsk({"holiday", "list", "--json"}).out,
            "[\n{\"date\":\"2027-01-08\",\"name\":\"Founders Day\",\"annual\":true}\n]\n");

  std::string forty_accents;
  // Each pair of bytes is one two-byte UTF-8 character, so 40 characters make 80 bytes and must
  // still fit the 40-character limit.
  for (int i = 0; i < 40; ++i) forty_accents += "\xC3\xA9";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* out;   // "" or the start of the output
    const char* err;   // "" or a part of the error output
  };
  // The cases run in order and depend on each other: adds get IDs 1 to 4, and task 3 is removed
  // once successfully and then refused.
  const Case cases[] = {
      {{"add", "--description", std::string(41, 'd')}, 2, "",
       "--description is 41 characters long; at most 40 fit"},
      {{"add", "--description", "x", "--command", std::string(256, 'c')}, 2, "", "at most 255 fit"},
      // Forty characters of two bytes each fit.
      {{"add", "-q", "--description", forty_accents, "--date", "2027-01-04"}, 0, "1\n", ""},
      {{"add", "--description", "Rent", "--rule", "monthly", "--date", "2027-01-31"}, 0,
       "added task 2 \"Rent\", next run Sun 2027-01-31", "--rule day-of-month --month-end"},
      {{"add", "--description", "Leap", "--rule", "yearly", "--date", "2028-02-29"}, 0,
       "added task 3 \"Leap\"", "rolls over to 1 March"},
      {{"add", "--description", "Off", "--date", "2027-01-04", "--disabled"}, 0,
       "added task 4 \"Off\", switched off\n", ""},
      {{"config", "LogEvents", "1"}, 0, "LogEvents set to 1 (read when the scheduler starts", ""},
      {{"config", "LogEvents", "1", "--quiet"}, 0, "", ""},
      {{"config", "MaxWindows", "5"}, 1, "",
       "MaxWindows was written as 5 but reads back as 100, so it cannot take effect"},
      {{"config", "Version", "9"}, 2, "", "unknown setting 'Version'"},
      {{"edit", "2", "--unset", "description"}, 2, "", "bad value for --unset: 'description'"},
      {{"edit", "2", "--confirm", "--unset", "confirm"}, 2, "", "both given and named by --unset"},
      {{"next", "2", "--rule", "once"}, 2, "", "takes no task options"},
      {{"next"}, 2, "", "needs a task ID"},
      {{"disable", "2"}, 0, "disabled task 2 \"Rent\"\n", ""},
      {{"enable", "2"}, 0, "enabled task 2 \"Rent\", next run Sun 2027-01-31 ", ""},
      {{"remove", "3"}, 0, "removed task 3 \"Leap\"\n", ""},
      {{"remove", "3", "--quiet"}, 2, "", "no task with ID 3"},
      {{"holiday", "add", "2027-05-01", std::string(21, 'h')}, 2, "",
       "the holiday name is 21 characters long; at most 20 fit"},
      {{"holiday", "add", "2027-05-01", "May Day"}, 0, "added holiday 2027-05-01 \"May Day\"\n", ""},
      {{"holiday", "remove", "2027-05-01", "-q"}, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const ProcessResult r = Vtsk(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_THAT(r.out, StartsWith(c.out));
    // StartsWith("") passes for any output, so an empty expected output is checked as exactly
    // empty here.
    if (*c.out == '\0') {
      EXPECT_EQ(r.out, "");
    }
    // HasSubstr("") passes for any text, so an empty expected error leaves standard error
    // unchecked.
    EXPECT_THAT(r.err, HasSubstr(c.err));
  }
  const std::string listing = Vtsk({"config"}).out;
  EXPECT_THAT(listing, StartsWith("KEY "));
  // The config listing shows key, value, default, where it is stored, and a description.
  EXPECT_THAT(listing, ContainsRegex("\nHistoryExpires +0 +0 +table, else VTSK.INI +days after"));
  EXPECT_THAT(listing, ContainsRegex("\nMaxWindows +100 +100 +WIN.INI \\[Vantaskel\\] +"));
  EXPECT_THAT(Vtsk({"config", "--json"}).out,
              HasSubstr("{\"key\":\"LogEvents\",\"value\":\"1\",\"default\":\"0\","));
}

TEST_F(VtskTest, TwoConfigCommandsAtOnceBothSucceed) {
  // Two processes set the same key, which the table does not hold yet, at
  // the same moment; then the value already there is set again.
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const std::string folder = sandbox_ / ("race" + std::to_string(round));
    // The first command creates the folder and its store with a different key, so LogEvents is
    // still missing from the table when both processes add it.
    ASSERT_EQ(RunVtsk({"config", "DateFormat", "d3", "--data", folder}, env_).exit_code, 0);
    int pids[2];
    for (int i = 0; i < 2; ++i) {
      pids[i] = StartVtsk({"config", "LogEvents", "1", "--data", folder}, env_,
                          sandbox_ / ("race.out" + std::to_string(i)),
                          sandbox_ / ("race.err" + std::to_string(i)));
    }
    // Both processes must exit normally with 0; the second round of each pair meets a value that
    // is already there.
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(waitpid(pids[i], &status, 0), pids[i]);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << ReadFile(sandbox_ / ("race.err" + std::to_string(i)));
    }
  }
}

TEST_F(VtskTest, SettingsFileThatIsNoRegularFileIsNamedAndSkipped) {
  // A FIFO in place of VTSK.INI would block every reader until a writer
  // came; it is refused at once and named.
  ASSERT_EQ(Vtsk({"config", "DateFormat", "d6"}).exit_code, 0);
  const std::string folder = sandbox_ / "config/vantaskel";
  std::filesystem::create_directories(folder);
  // The FIFO sits where the settings file lives under the sandbox's XDG_CONFIG_HOME.
  ASSERT_EQ(mkfifo((folder + "/VTSK.INI").c_str(), 0600), 0);
  const ProcessResult listed = Vtsk({"config"});
  EXPECT_EQ(listed.exit_code, 0);
  // The listing still exits 0, names the path on standard error and shows its settings.
  EXPECT_THAT(listed.err, HasSubstr(folder + "/VTSK.INI: not a regular file"));
  EXPECT_THAT(listed.out, HasSubstr("DateFormat"));
}

TEST_F(VtskTest, HelpAndVersion) {
  const ProcessResult version = RunVtsk({"--version"}, env_);
  EXPECT_EQ(version.exit_code, 0);
  // VTSK_VERSION is a string literal joined to the surrounding literals at compile time.
  EXPECT_EQ(version.out, "vtsk " VTSK_VERSION "\n");
  const ProcessResult help = Vtsk({"add", "--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_THAT(help.out, HasSubstr("--except-time HH:MM-HH:MM"));
  EXPECT_THAT(help.out, HasSubstr("--data DIR"));
  // Help is given before any data folder is made.
  EXPECT_FALSE(FileExists(data_)) << "--help must not create the data folder";
}

}  // namespace
}  // namespace vtsk::cli_test
