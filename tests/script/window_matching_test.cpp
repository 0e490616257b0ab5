#include "script/window_matching.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_windows.h"

namespace vtsk {
namespace {

TEST(WindowPattern, MatchingRules) {
  struct Case { const char* pattern; const char* title; bool match; };
  const Case cases[] = {
      {"Connect To", "connect to", true},          // exact, case ignored
      {"Connect To   ", "Connect To", true},       // trailing blanks of the pattern
      {"Connect To", "Connect To  ", true},        // and of the title
      {"Connect", "Connect To", false},            // no "*": exact only
      {"Untitled - *", "Untitled - Notepad", true},
      {"Untitled - *", "Untitled", false},
      {"Untitled*", "Untitled", true},
      {"Untitled *", "Untitled", true},            // shorter title counts as blank-padded
      {"*Notepad", "My NOTEPAD window", true},      // contains
      {"*note", "Notepad", true},
      {"Note*", "Notepad", true},
      {"Note*", "My Notepad", false},
      {"abc*def", "abcXYZ", true},                 // prefix rule ignores the rest
      {"*a*b", "xa*bx", true},                     // later "*" is an ordinary character
      {"*a*b", "xabx", false},
      {"*", "anything", false},
      {"*   ", "anything", false},
      {"", "anything", false},
      {"   ", "   ", false},                        // a blank pattern matches nothing
      {"~Calculator", "Calculator", true},          // "~" is dropped
      {"~", "~", false},
      {"notepad.exe", "Untitled - Notepad", false}, // titles only
      {"notepad.exe", "NOTEPAD.EXE", true},
      {"*\xC3\xA9t\xC3\xA9", "L'\xC3\x89T\xC3\x89 indien", true},  // Latin-1 letters, case ignored
      // Plain-ASCII titles and others against patterns of either kind.
      {"caf\xC3\xA9", "CAF\xC3\x89", true},
      {"Caf\xC3\xA9", "Cafe", false},
      {"Cafe", "Caf\xC3\xA9", false},
      {"Caf\xC3\xA9*", "Cafe au lait", false},
      {"Caf*", "caf\xC3\xA9 au lait", true},
      {"*\xC3\xA9", "Cafe", false},
      {"*AU LAIT", "caf\xC3\xA9 au lait", true},
      {"*e", "caf\xC3\xA9", false},              // \xC3\xA9 is no "e"
      {"*caf\xC3\xA9 ", "Au CAF\xC3\x89", true},
      // Every letter ignores case, by the same rule as the store's keys.
      {"B\xC3\xBCro", "B\xC3\x9CRO", true},                      // Büro / BÜRO
      {"*\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 - Chat", true},
      {"*\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "Chat - \xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2", true},
      {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91*", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1 - Viewer", true},  // ΣΟΦΊΑ* / σοφία
      {"*\xE2\x84\xAA", "5 K", true},                             // Kelvin sign folds to k
      {"\xC5\x92uvre", "\xC5\x93UVRE", true},                     // Œuvre / œUVRE
      {"Stra\xC3\x9F" "e", "STRASSE", false},                       // ß stays one letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.pattern << "\" vs \"" << c.title << '"');
    EXPECT_EQ(WindowPattern(c.pattern).Matches(c.title), c.match);
  }
}

TEST(FindWindowByPattern, FrontmostMatchWinsWhicheverRule) {
  FakeWindows windows;
  windows.windows = {{"Calculator", 0x100}, {"", 0x101}, {"Untitled - Notepad", 0x200},
                     {"untitled - NOTEPAD", 0x300}, {"Notes", 0x400}};
  WindowList list;
  EXPECT_EQ(FindWindowByPattern(windows, list, "Untitled - Notepad"), 0x200u);
  EXPECT_EQ(FindWindowByPattern(windows, list, "*notepad"), 0x200u);
  EXPECT_EQ(FindWindowByPattern(windows, list, "Not*"), 0x400u);
  EXPECT_EQ(FindWindowByPattern(windows, list, "~Calculator"), 0x100u);
  EXPECT_EQ(FindWindowByPattern(windows, list, "Paint"), 0u);
  EXPECT_EQ(FindWindowByPattern(windows, list, ""), 0u);
  // Every search reads the windows afresh; untitled ones are not listed.
  EXPECT_EQ(windows.list_calls, 6);
  EXPECT_EQ(list.entries().size(), 4u);
}

TEST(FindWindowByPattern, LongTitlesAreCutTo253Characters) {
  FakeWindows windows;
  const std::string long_title(300, 'x');
  windows.windows = {{long_title, 0x500}};
  WindowList list;
  EXPECT_EQ(FindWindowByPattern(windows, list, long_title.substr(0, 253)), 0x500u);
  EXPECT_EQ(FindWindowByPattern(windows, list, long_title), 0u);
  // Counted in characters: 300 two-byte letters keep 253 of them whole.
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "\xC3\xA9";
  windows.windows = {{wide, 0x600}};
  list.Refresh(windows);
  EXPECT_EQ(list.entries()[0].title.size(), 253u * 2);
}

}  // namespace
}  // namespace vtsk
