#include "engine/file_event_log.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/calendar.h"
#include "platform/fake/fake_clock.h"

namespace vtsk {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Lines of a log file, each still with its "\r" (the file must use CR LF).
std::vector<std::string> Lines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadAll(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FileEventLogTest : public testing::Test {
 protected:
  FileEventLogTest() {
    std::string pattern = (fs::temp_directory_path() / "vtsk_log_XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    path_ = folder_ / "VTSKEvnt.LOG";
  }
  ~FileEventLogTest() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  std::unique_ptr<FileEventLog> MakeLog() {
    FileEventLog::Options options;
    options.path = path_.string();
    options.clock = &clock_;
    options.enabled = [this] { return enabled_; };
    options.date_format = [this] { return date_format_; };
    options.date_locale = &date_locale_;
    options.time_locale = &time_locale_;
    return std::make_unique<FileEventLog>(std::move(options));
  }

  fs::path folder_;
  fs::path path_;
  // 31 October 1959, 17:05:09.
  FakeClock clock_{MakeDate(10, 31, 1959), 17 * kOneHour + 5 * kOneMinute + 900 + 1};
  bool enabled_ = true;
  std::string date_format_ = "d2";
  DateLocale date_locale_ = DateLocale::Classic();
  TimeLocale time_locale_ = TimeLocale::Classic();
};

TEST_F(FileEventLogTest, WritesFixedColumnsTrimmedWithCrLf) {
  auto log = MakeLog();
  const std::string command80(80, 'c');
  log->LogEvent("notepad.exe", "Run Program");
  log->LogEvent("", "Exit Vantaskel");
  log->LogEvent(command80, "Run Program");
  log->LogEvent("data", std::string(35, 'L'));
  log->LogEvent("line one\r\nline two", "Message");
  // Latin-1 bytes, not UTF-8: each byte is one character of its column.
  log->LogEvent("caf\xE9", std::string(27, 'L') + "\xE9tat");
  log->Close();

  const std::string date_time = "10/31/195917:05     ";
  EXPECT_EQ(ReadAll(path_),
            date_time + "Run Program                   notepad.exe\r\n" +
                date_time + "Exit Vantaskel\r\n" +   // empty data: ends after the label
                date_time + "Run Program                   " + std::string(50, 'c') + "\r\n" +
                date_time + std::string(30, 'L') + "data\r\n" +
                // A line break in the data must not start a false line.
                date_time + "Message                       line one  line two\r\n" +
                date_time + std::string(27, 'L') + "\xE9ta" + "caf\xE9\r\n");
}

TEST_F(FileEventLogTest, DateColumnKeepsOneFormThatFitsForTheWholeFile) {
  // The user's format when every date it gives fits the ten columns; else
  // the ISO form, on every day alike (d3 fits on the 9th but not the 10th:
  // it must not switch form between the two).
  struct Case {
    const char* date_format;
    const char* want_9th;   // the ten date columns, as written
    const char* want_10th;
  };
  const Case cases[] = {
      {"d1", "10/09/59  ", "10/10/59  "},
      {"d6", "09/10/1959", "10/10/1959"},
      {"d13", "1959-10-09", "1959-10-10"},
      {"d3", "1959-10-09", "1959-10-10"},
      {"d4", "1959-10-09", "1959-10-10"},
      {"", "1959-10-09", "1959-10-10"},      // no format: d3
      {"d99", "1959-10-09", "1959-10-10"},   // not a date code: d3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date_format);
    fs::remove(path_);
    date_format_ = c.date_format;
    auto log = MakeLog();
    clock_.Set(MakeDate(10, 9, 1959), clock_.Now());
    log->LogEvent("x", "History");
    clock_.Set(MakeDate(10, 10, 1959), clock_.Now());
    log->LogEvent("y", "History");
    log->Close();
    const std::vector<std::string> lines = Lines(path_);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 10), c.want_9th);
    EXPECT_EQ(lines[1].substr(0, 10), c.want_10th);
  }
  // A format changed while the log is open applies from the next event on.
  fs::remove(path_);
  date_format_ = "d3";
  auto log = MakeLog();
  log->LogEvent("x", "History");
  date_format_ = "d6";
  log->LogEvent("y", "History");
  log->Close();
  const std::vector<std::string> lines = Lines(path_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 10), "1959-10-10");
  EXPECT_EQ(lines[1].substr(0, 10), "10/10/1959");
}

TEST_F(FileEventLogTest, TimeColumnIsTheLocalesShortTimeCutToTen) {
  time_locale_ = TimeLocale{"%I:%M:%S %p", "%I:%M:%S %p", "a.m.", "p.m."};
  auto log = MakeLog();
  log->LogEvent("x", "History");
  log->Close();
  EXPECT_EQ(ReadAll(path_).substr(10, 10), "05:05:09 p");   // "05:05:09 p.m." cut
}

TEST_F(FileEventLogTest, LogEventsOffCreatesNoFile) {
  enabled_ = false;
  auto log = MakeLog();
  log->LogEvent("notepad.exe", "Run Program");
  log->Close();
  EXPECT_FALSE(fs::exists(path_));

  // The switch is asked at every event.
  enabled_ = true;
  log->LogEvent("notepad.exe", "Run Program");
  enabled_ = false;
  log->LogEvent("not written", "Run Program");
  log->Close();
  EXPECT_EQ(Lines(path_).size(), 1u);
}

TEST_F(FileEventLogTest, FileIsClosedAfterEvery101EventsAndReopenedByTheNext) {
  // Given a file moved away after 100 events, the 101st still goes into the
  // open (moved) file, which is then closed, so the 102nd creates a new one.
  auto log = MakeLog();
  for (int i = 1; i <= 100; ++i) log->LogEvent("event " + std::to_string(i), "Script");
  const fs::path moved = folder_ / "moved.LOG";
  fs::rename(path_, moved);
  log->LogEvent("event 101", "Script");
  EXPECT_FALSE(fs::exists(path_));
  log->LogEvent("event 102", "Script");
  log->Close();

  const std::vector<std::string> first = Lines(moved);
  ASSERT_EQ(first.size(), 101u);
  EXPECT_NE(first.back().find("event 101\r"), std::string::npos);
  const std::vector<std::string> second = Lines(path_);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(second[0].find("event 102\r"), std::string::npos);
}

TEST_F(FileEventLogTest, ReopenedFileIsAppendedInOrder) {
  fs::path existing = path_;
  std::ofstream(existing, std::ios::binary) << "earlier line\r\n";
  auto log = MakeLog();
  for (int i = 1; i <= 250; ++i) log->LogEvent(std::to_string(i), "Script");
  log->Close();
  const std::vector<std::string> lines = Lines(path_);
  ASSERT_EQ(lines.size(), 251u);
  EXPECT_EQ(lines[0], "earlier line\r");
  for (int i = 1; i <= 250; ++i) {
    EXPECT_EQ(lines[i].substr(50), std::to_string(i) + "\r") << i;
  }
}

TEST_F(FileEventLogTest, LineTornByAnEarlierCrashDoesNotSwallowTheNext) {
  std::ofstream(path_, std::ios::binary) << "whole line\r\nhalf a li";
  auto log = MakeLog();
  log->LogEvent("after", "History");
  log->Close();
  const std::vector<std::string> lines = Lines(path_);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "half a li\r");
  EXPECT_NE(lines[2].find("History"), std::string::npos);
}

TEST_F(FileEventLogTest, FailedAppendIsLostWithoutCorruptingTheFile) {
  // Given a file-size limit that lets only part of the next line through,
  // that event is lost whole; the lines before and after it are intact.
  auto log = MakeLog();
  log->LogEvent("before", "History");
  const auto size = static_cast<rlim_t>(fs::file_size(path_));

  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  auto* old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = size + 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  log->LogEvent("lost because the file may not grow", "History");
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
  signal(SIGXFSZ, old_handler);

  log->LogEvent("after", "History");
  log->Close();
  const std::vector<std::string> lines = Lines(path_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(50), "before\r");
  EXPECT_EQ(lines[1].substr(0, 50), lines[0].substr(0, 50));   // no torn text in front
  EXPECT_EQ(lines[1].substr(50), "after\r");
}

TEST_F(FileEventLogTest, UnopenableFileLosesTheEventAndRetriesLater) {
  path_ = folder_ / "no_such_folder" / "VTSKEvnt.LOG";
  auto log = MakeLog();
  log->LogEvent("lost", "History");
  fs::create_directory(folder_ / "no_such_folder");
  log->LogEvent("kept", "History");
  log->Close();
  const std::vector<std::string> lines = Lines(path_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

}  // namespace
}  // namespace vtsk
