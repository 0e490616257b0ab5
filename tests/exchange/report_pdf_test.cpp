// The script report through the real painter into a PDF file, read back
// with poppler's tools.
#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "exchange/script_report.h"
#include "exchange/ui/report_printer.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

// Standard output of a command line (the arguments are our own paths).
std::string Output(const std::string& command) {
  std::string out;
  // The command runs through the shell, and pclose is the deleter so the pipe is closed on every
  // return. If popen fails, the result is an empty string.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  // Reads 4096-byte chunks until fread returns 0, at end of output or on error.
  std::array<char, 4096> buffer;
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
  return out;
}

int PdfPages(const std::string& path) {
  const std::string info = Output("pdfinfo '" + path + "'");
  const std::size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  // 6 is the length of "Pages:". atoi skips the blanks before the count, and -1 means pdfinfo
  // printed no page count.
  return std::atoi(info.c_str() + at + 6);
}

std::string PageText(const std::string& path, int page) {
  const std::string n = std::to_string(page);
  // The same page is passed to -f and -l to extract just that page. "-" sends the text to standard
  // output, and -layout keeps the columns on one line.
  return Output("pdftotext -layout -f " + n + " -l " + n + " '" + path + "' -");
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t count = 0;
  // Searching again from one past the last match also counts matches that overlap.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

class ReportPdfTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_TRUE(store_);
    // command -v prints a line for each tool it finds, so empty output means none of the three is
    // installed.
    ASSERT_FALSE(Output("command -v pdfinfo pdftotext pdftoppm").empty())
        << "poppler-utils is missing (scripts/install-deps)";
  }
  // Task 3's script: `count` keystroke items "item 001"..., and a wait.
  void AddItems(int count) {
    Table<Scripting> rows(store_->Main());
    for (int i = 1; i <= count; ++i) {
      // Clears the record before each row so fields from the previous row do not carry over.
      rows.Clear();
      rows.rec.ID = 3;
      rows.rec.Sequence = i;
      rows.rec.Action = "Send Keystrokes";
      char text[32];
      // Zero-padding gives every label three digits, so "item 001" through "item 150" have equal
      // width and none is part of another.
      std::snprintf(text, sizeof text, "item %03d [Enter]", i);
      rows.rec.Keystrokes = text;
      ASSERT_TRUE(rows.Add().ok());
    }
  }
  // Builds task 3's report and writes it to script.pdf, storing the page count through pages.
  // Failures are recorded with EXPECT, so the test still gets the path back.
  std::string WritePdf(int* pages) {
    Report report;
    EXPECT_TRUE(ScriptReport(store_->Main(), 3, "Nightly backup of the photo folder", &report).ok());
    const std::string path = folder_ / "script.pdf";
    EXPECT_TRUE(WriteReportPdf(report, QString::fromStdString(path), pages).ok());
    return path;
  }

  std::unique_ptr<Store> store_;
  test_support::TempFolder folder_;
};

TEST_F(ReportPdfTest, ShortScriptIsOnePage) {
  AddItems(3);
  int pages = 0;
  const std::string pdf = WritePdf(&pages);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(PdfPages(pdf), 1);
  const std::string text = PageText(pdf, 1);
  for (const char* want : {"Nightly backup of the photo folder", "Action", "Details",
                           "Send Keystrokes", "item 001 [Enter]", "item 003 [Enter]", "Page 1"})
    EXPECT_NE(text.find(want), std::string::npos) << want << " in\n" << text;
}

TEST_F(ReportPdfTest, LongScriptRunsOverPagesWithEveryItemOnceAndNumberedPages) {
  AddItems(150);
  int pages = 0;
  const std::string pdf = WritePdf(&pages);
  ASSERT_GE(pages, 3);   // an A4 page holds well under 75 lines of 10 points
  EXPECT_LE(pages, 5);
  EXPECT_EQ(PdfPages(pdf), pages);
  std::string all;
  for (int p = 1; p <= pages; ++p) {
    SCOPED_TRACE(p);
    const std::string text = PageText(pdf, p);
    EXPECT_NE(text.find("Nightly backup of the photo folder"), std::string::npos);
    EXPECT_NE(text.find("Page " + std::to_string(p)), std::string::npos);
    all += text;
  }
  for (int i = 1; i <= 150; ++i) {
    char item[16];
    std::snprintf(item, sizeof item, "item %03d", i);
    // Exactly one occurrence per item shows that no line is lost or printed twice at a page break.
    EXPECT_EQ(Occurrences(all, item), 1u) << item;
  }
  EXPECT_NE(PageText(pdf, 1).find("item 001"), std::string::npos);
  EXPECT_NE(PageText(pdf, pages).find("item 150"), std::string::npos);

  // A picture of the first page, for people to look at: kept when
  // VTSK_TEST_PICTURES names a folder.
  const std::string png_base = folder_ / "page";
  // -singlefile writes page.png without a page-number suffix, and -r 60 keeps the picture small.
  Output("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + png_base + "'");
  const std::string png = png_base + ".png";
  ASSERT_TRUE(std::filesystem::exists(png));
  // More than 2000 bytes rules out a nearly empty image.
  EXPECT_GT(std::filesystem::file_size(png), 2000u);
  if (const char* keep = std::getenv("VTSK_TEST_PICTURES"))
    std::filesystem::copy_file(png, std::string(keep) + "/script_report_page1.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(ReportPdfTest, LinesWithoutColumnsStillPrintAndAnUnwritablePathFails) {
  Report report;
  report.heading = "Plain";
  // A line with a single cell and no heading columns.
  report.lines = {{"a line of its own"}};
  const std::string pdf = folder_ / "plain.pdf";
  int pages = 0;
  ASSERT_TRUE(WriteReportPdf(report, QString::fromStdString(pdf), &pages).ok());
  EXPECT_EQ(pages, 1);
  EXPECT_NE(PageText(pdf, 1).find("a line of its own"), std::string::npos);
  // A path inside a folder that does not exist cannot be written, and the page count is then set
  // back to 0.
  EXPECT_FALSE(WriteReportPdf(report, QString::fromStdString(folder_ / "no/such/folder.pdf"), &pages).ok());
  EXPECT_EQ(pages, 0);
}

}  // namespace
}  // namespace vtsk
