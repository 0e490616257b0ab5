/*
 * Checks IniFile against profile-file rules. Names match ignoring case and surrounding blanks, the
 * first entry of a key and the first section of a name count, and one pair of quotes around a
 * value is dropped. Set edits the text in place, keeping every other byte and the file's line
 * ends, and refuses names or values that could not be read back. On disk, a missing file reads as
 * empty, while folders, FIFOs, devices and files over kMaxFileBytes are refused.
 */
#include "settings/ini_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/temp_folder.h"

namespace vtsk {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;


// Both helpers use binary mode so CR LF line ends reach the comparisons unchanged.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Covers a comment line, blanks around a name and its value, a key with a blank and a question
// mark, a value holding ; and #, a quoted value, an empty value, a repeated key, a blank line, a
// second section, and the first section repeated in other case.
constexpr char kSample[] =
    "; Vantaskel settings\r\n"
    "[Settings]\r\n"
    "HistoryExpires=30\r\n"
    "  DateFormat  =  d4  \r\n"
    "Monitor Windows?=yes\r\n"
    "Path=C:\\Program Files\\a;b # not a comment\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Empty=\r\n"
    "HistoryExpires=99\r\n"
    "\r\n"
    "[Vantaskel]\r\n"
    "Monitor Windows=1\r\n"
    "[settings]\r\n"
    "Late=ignored, the first section counts\r\n";

TEST(IniFile, ReadsEntriesByTheProfileRules) {
  const IniFile ini = IniFile::Parse(kSample);
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"Settings", "HistoryExpires", "30"},        // first of two entries
      {"SETTINGS", "historyexpires", "30"},        // names ignore case
      {" settings ", " DATEFORMAT ", "d4"},        // blanks around names and value
      {"Settings", "Monitor Windows?", "yes"},     // blanks and "?" in a key
      {"Settings", "Path", "C:\\Program Files\\a;b # not a comment"},
      {"Settings", "Quoted", "  padded  "},        // one pair of quotes removed
      {"Settings", "Empty", ""},
      {"Vantaskel", "Monitor Windows", "1"},
      {"Settings", "Late", std::nullopt},          // in a repeated section
      {"Settings", "Missing", std::nullopt},
      {"Nowhere", "HistoryExpires", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.Get(c.section, c.key), c.want);
  }
}

// Set finds the entry despite the different case and replaces only the six bytes of the padded
// value with d17; every other byte of the text stays.
TEST(IniFile, SettingOneKeyKeepsEveryOtherByte) {
  IniFile ini = IniFile::Parse(kSample);
  ASSERT_TRUE(ini.Set("settings", "DATEFORMAT", "d17").ok());
  std::string want = kSample;
  want.replace(want.find("  d4  "), 6, "d17");
  EXPECT_EQ(ini.Text(), want);   // key spelling and blanks before "=" kept
  EXPECT_EQ(ini.Get("Settings", "DateFormat"), "d17");
}

// A new key lands after the last entry of its section, before the blank line. The last line, which
// had no line end, gets one, and a new section goes at the end after a blank line. Keys keeps the
// stored spelling of x ahead of the new key.
TEST(IniFile, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEnd) {
  IniFile ini = IniFile::Parse("[A]\nx=1\n\n[B]\ny=2");
  ASSERT_TRUE(ini.Set("a", "Monitor Windows", "on").ok());
  ASSERT_TRUE(ini.Set("B", "z", "3").ok());
  ASSERT_TRUE(ini.Set("Warning", "Active", "1").ok());
  EXPECT_EQ(ini.Text(),
            "[A]\nx=1\nMonitor Windows=on\n\n[B]\ny=2\nz=3\n\n[Warning]\nActive=1\n");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"A", "B", "Warning"}));
  EXPECT_EQ(ini.Keys("a"), (std::vector<std::string>{"x", "Monitor Windows"}));
}

TEST(IniFile, NewLinesFollowTheFilesLineEnds) {
  IniFile ini = IniFile::Parse("[A]\r\nx=1\r\n");
  ASSERT_TRUE(ini.Set("A", "y", "2").ok());
  EXPECT_EQ(ini.Text(), "[A]\r\nx=1\r\ny=2\r\n");
}

// The nine refused cases cover an equals sign in a key, an empty or blank key, a closing bracket
// in a section name, an empty section name, line breaks in a value or a key, and keys starting
// with ; or [. Each gives a message, and the text stays unchanged.
TEST(IniFile, RefusesNamesAndValuesThatCouldNotBeReadBack) {
  IniFile ini = IniFile::Parse("[A]\nx=1\n");
  const std::tuple<const char*, const char*, const char*> bad[] = {
      {"A", "a=b", "1"},   {"A", "", "1"},        {"A", "  ", "1"},
      {"A]", "k", "1"},    {"", "k", "1"},        {"A", "k", "two\nlines"},
      {"A", "k\r", "1"},   {"A", ";comment", "1"}, {"A", "[B]", "1"},
  };
  for (auto [section, key, value] : bad) {
    SCOPED_TRACE(std::string(section) + "/" + key + "/" + value);
    const Status s = ini.Set(section, key, value);
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(s.text().empty());
  }
  EXPECT_EQ(ini.Text(), "[A]\nx=1\n");
}

// The second Remove finds nothing, since the first already took the line; the comment line stays.
TEST(IniFile, RemoveTakesOnlyThatLine) {
  IniFile ini = IniFile::Parse("[A]\n; keep\nx=1\ny=2\n");
  EXPECT_TRUE(ini.Remove("a", "X"));
  EXPECT_FALSE(ini.Remove("a", "x"));
  EXPECT_EQ(ini.Text(), "[A]\n; keep\ny=2\n");
}

// Load of a missing path empties the IniFile it is given. The write then makes the missing sub
// folder and the file, with LF line ends.
TEST(IniFile, MissingFileReadsAsEmptyAndIsCreatedOnWrite) {
  TempFolder folder;
  const std::string path = folder / "sub/VTSK.INI";
  IniFile ini = IniFile::Parse("[x]\ny=1\n");
  ASSERT_TRUE(IniFile::Load(path, &ini).ok());
  EXPECT_EQ(ini.Text(), "");
  EXPECT_EQ(GetProfileString(path, "Settings", "Debug", "0"), "0");

  ASSERT_TRUE(WriteProfileString(path, "Settings", "Debug", "1").ok());
  EXPECT_EQ(ReadAll(path), "[Settings]\nDebug=1\n");
  EXPECT_EQ(GetProfileString(path, "settings", "DEBUG", "0"), "1");
}

// The new key goes at the end of [Vantaskel], ahead of the repeated [settings]. The folder holding
// one entry afterwards shows that the write left no temporary file behind.
TEST(IniFile, WriteProfileStringKeepsCommentsAndOrderOnDisk) {
  TempFolder folder;
  const std::string path = folder / "WIN.INI";
  WriteAll(path, kSample);
  ASSERT_TRUE(WriteProfileString(path, "Vantaskel", "MaxWindows", "250").ok());
  std::string want = kSample;
  want.insert(want.find("[settings]"), "MaxWindows=250\r\n");
  EXPECT_EQ(ReadAll(path), want);
  // The temporary file of the write is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()),
                          fs::directory_iterator()),
            1);
}

TEST(IniFile, UnreadableFileIsAnErrorForLoadAndTheDefaultForReads) {
  TempFolder folder;
  const std::string path = folder / "dir.ini";
  fs::create_directory(path);   // a folder cannot be read as a file
  IniFile ini;
  EXPECT_FALSE(IniFile::Load(path, &ini).ok());
  EXPECT_EQ(GetProfileString(path, "Settings", "Debug", "7"), "7");
  EXPECT_FALSE(WriteProfileString(path, "Settings", "Debug", "1").ok());
}

TEST(IniFile, OnlyRegularFilesOfASaneSizeAreRead) {
  // A FIFO would block the reader until a writer comes, a device such as
  // /dev/zero never ends: both are refused at once, naming the file, and
  // nothing is written over them.
  TempFolder folder;
  const std::string fifo = folder / "WIN.INI";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = folder / "VTSK.INI";
  const std::string head = "[Settings]\nDebug=1\n";
  // head plus kMaxFileBytes filler bytes is head.size() bytes over the limit. The rewrite further
  // down trims the filler so the whole file is exactly kMaxFileBytes.
  WriteAll(big, head + std::string(IniFile::kMaxFileBytes, ';'));
  for (const std::string& path : {fifo, std::string("/dev/zero"), big}) {
    SCOPED_TRACE(path);
    IniFile ini = IniFile::Parse("[x]\ny=1\n");
    const Status s = IniFile::Load(path, &ini);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.text().find(path), std::string::npos) << s.text();
    // A refused Load also empties the IniFile it was given.
    EXPECT_EQ(ini.Text(), "");
    EXPECT_EQ(GetProfileString(path, "Settings", "Debug", "7"), "7");
  }
  EXPECT_FALSE(WriteProfileString(fifo, "Settings", "Debug", "1").ok());
  EXPECT_FALSE(WriteProfileString(big, "Settings", "Debug", "1").ok());
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(fs::file_size(big), head.size() + IniFile::kMaxFileBytes);

  // Exactly at the limit is still read.
  WriteAll(big, head + std::string(IniFile::kMaxFileBytes - head.size(), ';'));
  EXPECT_EQ(GetProfileString(big, "Settings", "Debug", "7"), "1");
}

// The three bytes before the first section stay at the front when the text is rewritten, and the
// section behind them is still found.
TEST(IniFile, ByteOrderMarkIsKeptAndNotPartOfTheFirstLine) {
  IniFile ini = IniFile::Parse("\xEF\xBB\xBF[Settings]\nDebug=2\n");
  EXPECT_EQ(ini.Get("Settings", "Debug"), "2");
  ASSERT_TRUE(ini.Set("Settings", "Debug", "3").ok());
  EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[Settings]\nDebug=3\n");
}

}  // namespace
}  // namespace vtsk
