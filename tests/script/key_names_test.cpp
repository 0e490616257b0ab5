/*
 * Tests the key name table and the KEYCODES.TXT file. Lookup ignores case and trailing spaces but
 * not leading ones, and each name is unique. Bare key bases and modifier combinations not in the
 * lists are not keys. The file lists each name in brackets with its code.
 */
#include "script/key_names.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "script/key_names_file.h"
#include "script/text_fields.h"

namespace vtsk {
namespace {

TEST(KeyNames, EveryListedNameLooksUpToItsOwnCodeInAnyCase) {
  std::set<std::string> seen;
  // Across both lists, each upper-cased name must appear once: 107 unmodified and 516 modified
  // names.
  for (auto list : {UnmodifiedKeyNames(), ModifiedKeyNames()}) {
    for (const KeyName& k : list) {
      SCOPED_TRACE(k.name);
      EXPECT_TRUE(seen.insert(UpperAscii(k.name)).second) << "listed twice";
      EXPECT_EQ(LookupKeyName(k.name), k.code);
      std::string lower = k.name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Trailing spaces are ignored in a lookup.
      EXPECT_EQ(LookupKeyName(lower + "  "), k.code);
    }
  }
  EXPECT_EQ(UnmodifiedKeyNames().size(), 107u);
  EXPECT_EQ(ModifiedKeyNames().size(), 516u);
}

TEST(KeyNames, CodesOfNamedKeys) {
  const std::pair<const char*, int> cases[] = {
      {"CtrlShiftF5", 0x374}, {"ctrlshifttab", 0x309}, {"AltF4", 0x473},
      {"AltB", 0x442},        {"Enter", 0x0D},         {"ENTERKEY", 0x0D},
      {"AKey", 0x41},         {"Key0", 0x30},          {"KeyPad9", 0x69},
      {"F12", 0x7B},          {"F1Key", 0x70},         {"CapsLockKey", 0x14},
      {"CtrlAltDelete", 0x62E}, {"AltShiftPad5", 0x565}, {"CtrlMouseLeft2", 0x205},
      {"MouseCenter", 0x03},  {"SlashKey", 0x6F},      {"ShiftTab", 0x109},
  };
  for (auto [name, code] : cases) EXPECT_EQ(LookupKeyName(name), code) << name;
}

// Bare bases such as "Home" or "Pad3" are not keys, nor are modifier orders or combinations
// missing from the lists. A leading space also defeats a lookup.
TEST(KeyNames, BareBasesAndOtherTextAreNotKeys) {
  for (const char* name : {"A", "5", "BS", "Home", "Pad3", "Hello", " Enter", "", "[x",
                           "ShiftCapsLockKey", "CtrlAltShiftA", "ShiftCtrlA", "KeyA", "Pad0Key"})
    EXPECT_FALSE(LookupKeyName(name).has_value()) << name;
}

TEST(KeyNamesFile, ListsEveryNameInBrackets) {
  const std::string text = KeyNamesText();
  for (auto list : {UnmodifiedKeyNames(), ModifiedKeyNames()})
    for (const KeyName& k : list)
      EXPECT_NE(text.find("[" + k.name + "]"), std::string::npos) << k.name;
}

// A file that can't be written gives an error whose text names the file.
TEST(KeyNamesFile, UnwritablePathIsAnError) {
  const Status s = WriteKeyNamesFile("/nonexistent-folder/KEYCODES.TXT");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.text().find("KEYCODES.TXT"), std::string::npos);
}

}  // namespace
}  // namespace vtsk

namespace vtsk {
namespace {

// Writes into a fresh temp folder, reads the raw bytes back and removes both. Each name is padded
// to a column before its hex code.
TEST(KeyNamesFile, WritesTheListToTheFile) {
  char folder[] = "/tmp/vtsk_keys_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/KEYCODES.TXT";
  ASSERT_TRUE(WriteKeyNamesFile(path).ok());
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::string read;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) read.append(buffer, n);
  std::fclose(file);
  std::remove(path.c_str());
  rmdir(folder);
  EXPECT_EQ(read, KeyNamesText());
  EXPECT_NE(read.find("[CtrlShiftF5]            0x374"), std::string::npos);
}

}  // namespace
}  // namespace vtsk
