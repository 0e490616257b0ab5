/*
 * Checks the plain functions behind reports: how many lines fit on a page, how lines are split
 * into pages, the footer and the note for an empty report, how a task's script steps become report
 * lines, and how a text file is read into lines. Each test calls one function with fixed inputs
 * and compares the returned values. Only the script test needs a Store; it is built in memory and
 * filled through a Table.
 */
#include "exchange/report.h"

#include <gtest/gtest.h>

#include "exchange/report_pages.h"
#include "exchange/script_report.h"
#include "exchange/text_file.h"
#include "platform/fake/fake_dialogs.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/temp_folder.h"

#include <fstream>

namespace vtsk {
namespace {

TEST(PaginateReport, SplitsLinesIntoFullPagesAndARest) {
  // Each expected page pairs its first line with its line count, so 25 lines at 10 per page give
  // pages starting at 0, 10 and 20, and the last one holds 5.
  struct Case {
    std::size_t lines;
    int per_page;
    std::vector<PageLines> want;
  };
  const Case cases[] = {
      {0, 10, {{0, 0}}},                     // the heading alone
      {10, 10, {{0, 10}}},
      {11, 10, {{0, 10}, {10, 1}}},
      {25, 10, {{0, 10}, {10, 10}, {20, 5}}},
      {3, 0, {{0, 1}, {1, 1}, {2, 1}}},      // never stuck
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.per_page << " per page");
    EXPECT_EQ(PaginateReport(c.lines, c.per_page), c.want);
  }
}

TEST(LinesPerPage, RoomBetweenHeaderAndFooter) {
  EXPECT_EQ(LinesPerPage({1000, 100, 50, 17}), 50);     // 850 / 17
  EXPECT_EQ(LinesPerPage({1000, 100, 50, 16}), 53);
  EXPECT_EQ(LinesPerPage({100, 90, 50, 10}), 1);        // too small: still one
  EXPECT_EQ(LinesPerPage({100, 0, 0, 0}), 1);
}

TEST(Report, FooterAndNothingToReport) {
  EXPECT_EQ(PageFooterText(1), "Page 1");
  EXPECT_EQ(PageFooterText(12), "Page 12");
  Report empty;
  // An empty Report gives a note whose wording depends on the flag: preview for true, print for
  // false. A report with a line gives none.
  ASSERT_TRUE(NothingToReport(empty, true));
  EXPECT_EQ(NothingToReport(empty, true)->text, "Nothing to Preview.");
  EXPECT_EQ(NothingToReport(empty, false)->text, "Nothing to Print.");
  EXPECT_EQ(NothingToReport(empty, false)->caption, "NOTE...");
  EXPECT_FALSE(NothingToReport(TextReport("t", {"a line"}), true));
}

TEST(ScriptReport, OneLinePerItemWithItsActionAndDetails) {
  auto store = Store::Create("", /*in_memory=*/true);
  ASSERT_TRUE(store);
  Table<Scripting> rows(store->Main());
  auto add = [&](std::int32_t task, std::int32_t sequence, const char* action, const char* command) {
    rows.Clear();
    rows.rec.ID = task;
    rows.rec.Sequence = sequence;
    rows.rec.Action = action;
    rows.rec.Command = command;
    ASSERT_TRUE(rows.Add().ok());
  };
  // Rows go in out of sequence and one belongs to task 6, so the expected lines show the report
  // sorting by Sequence and keeping only task 5.
  add(5, 2, "Close Program", "");
  add(5, 1, "Start Program", "/usr/bin/gedit");
  add(6, 1, "Close Program", "other task");
  Report report;
  ASSERT_TRUE(ScriptReport(store->Main(), 5, "Nightly backup", &report).ok());
  EXPECT_EQ(report.heading, "Nightly backup");
  ASSERT_EQ(report.columns.size(), 2u);
  EXPECT_EQ(report.columns[0].heading, "Action");
  EXPECT_EQ(report.columns[1].heading, "Details");
  const std::vector<std::vector<std::string>> want = {{"Start Program", "/usr/bin/gedit"},
                                                      {"Close Program", "Window with focus"}};
  EXPECT_EQ(report.lines, want);
}

TEST(ReadTextLines, SplitsLfAndCrLfAndCutsLongLines) {
  test_support::TempFolder folder;
  const std::string path = folder / "view.txt";
  std::ofstream(path, std::ios::binary) << "one\r\ntwo\n\n" << std::string(300, 'x') << "\nlast";
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(path, &lines).ok());
  // Both line endings split alike, the blank line stays, and the long line keeps its first 255
  // characters. The last line has no newline and is still returned.
  const std::vector<std::string> want = {"one", "two", "", std::string(255, 'x'), "last"};
  EXPECT_EQ(lines, want);
  std::vector<std::string> none;
  const Status missing = ReadTextLines(folder / "missing.txt", &none);
  EXPECT_EQ(missing.code(), ErrorCode::kFileNotFound);
  EXPECT_EQ(FileLoadError("KEYCODES.TXT", missing.text()).text,
            "KEYCODES.TXT File Load Error.  Error: " + missing.text() + ".");
}

}  // namespace
}  // namespace vtsk
