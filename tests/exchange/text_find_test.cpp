/*
 * Checks the line search used by the text viewer. LineMatches tests one line against the search
 * text with its whole-word and case options. FindLine walks the lines from the highlighted row
 * and, at either end, asks through a dialogs object whether to wrap. FakeDialogs stands in for
 * real message boxes: it supplies scripted answers and records each box shown, so tests compare
 * both the found row and the captions in order.
 */
#include "exchange/text_find.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_dialogs.h"

namespace vtsk {
namespace {

TEST(LineMatches, CaseWholeWordAndEveryOccurrence) {
  struct Case {
    const char* line;
    const char* what;
    bool whole_word, match_case, want;
  };
  // A whole word must have a blank or a line edge on both sides. A line matches if any one
  // occurrence stands alone, and "aa" inside "aaa" never does.
  const Case cases[] = {
      {"Send [AltF4] now", "altf4", false, false, true},
      {"Send [AltF4] now", "altf4", false, true, false},
      {"Send [AltF4] now", "AltF4", false, true, true},
      {"Running Run", "Run", true, false, true},      // the second occurrence stands alone
      {"Running Runner", "Run", true, false, false},
      {"Running", "Run", false, false, true},
      {"Run", "run", true, false, true},              // the whole line
      {"x\tRun\ty", "Run", true, true, true},         // tabs are blanks
      {"[Run]", "Run", true, false, false},           // brackets are not
      {"Started task", "", false, false, false},      // nothing to find
      {"", "a", false, false, false},
      {"\xC3\xA9t\xC3\xA9 report", "\xC3\x89T\xC3\x89", true, false, true},  // été, ÉTÉ
      {"aaa", "aa", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.line << "\" / \"" << c.what << '"');
    // The fourth option is the upward direction that FindLine uses; a single line is tested with
    // it off.
    EXPECT_EQ(LineMatches(c.line, {c.what, c.whole_word, c.match_case, false}), c.want);
  }
}

const std::vector<std::string> kLines = {"alpha", "beta", "gamma", "beta", "delta"};

struct FindCase {
  const char* name;
  std::optional<std::size_t> current;
  const char* what;
  bool up;
  std::vector<DialogButton> replies;   // answers to the wrap questions
  std::optional<std::size_t> want;
  std::vector<std::string> captions;   // the boxes shown
};

TEST(FindLine, SearchesFromTheHighlightAndAsksAtTheEnds) {
  // The search starts on the row after the highlight in the chosen direction. With nothing
  // highlighted it starts at the first row going down and the last row going up. At an end, Yes
  // continues from the other end and any other reply stops with no result. A search that still
  // finds nothing after wrapping shows a Find note, and from no highlight the whole list is
  // covered without a question.
  const FindCase cases[] = {
      {"down from the top", 0, "beta", false, {}, 1, {}},
      {"down past the first find", 1, "beta", false, {}, 3, {}},
      {"up from the end", 4, "beta", true, {}, 3, {}},
      {"up past a find", 3, "beta", true, {}, 1, {}},
      {"nothing highlighted, down", std::nullopt, "alpha", false, {}, 0, {}},
      {"nothing highlighted, up", std::nullopt, "delta", true, {}, 4, {}},
      {"down wraps on Yes", 3, "alpha", false, {kButtonYes}, 0, {"End of File Error"}},
      {"down stops on No", 3, "alpha", false, {kButtonNo}, std::nullopt, {"End of File Error"}},
      {"down from the last line asks", 4, "delta", false, {kButtonYes}, 4, {"End of File Error"}},
      {"up wraps on Yes", 1, "delta", true, {kButtonYes}, 4, {"Beginning of File Error"}},
      {"up stops on Cancel", 0, "delta", true, {kButtonCancel}, std::nullopt,
       {"Beginning of File Error"}},
      {"missing text: one question, then a note", 2, "omega", false, {kButtonYes}, std::nullopt,
       {"End of File Error", "Find"}},
      {"missing text from no highlight: a note", std::nullopt, "omega", false, {}, std::nullopt,
       {"Find"}},
      {"blank text: nothing", 0, "", false, {}, std::nullopt, {}},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDialogs dialogs;
    dialogs.replies.assign(c.replies.begin(), c.replies.end());
    EXPECT_EQ(FindLine(kLines, c.current, {c.what, false, false, c.up}, dialogs), c.want);
    std::vector<std::string> captions;
    for (const MessageBoxRequest& box : dialogs.shown) captions.push_back(box.caption);
    EXPECT_EQ(captions, c.captions);
  }
}

TEST(FindLine, WrapQuestionsAreTheStandardTexts) {
  FakeDialogs dialogs;
  dialogs.replies = {kButtonNo, kButtonNo};
  // Neither call can find x, so each one reaches its end at once and asks; the No replies keep
  // both from wrapping.
  FindLine(kLines, 4, {"x", false, false, false}, dialogs);
  FindLine(kLines, 0, {"x", false, false, true}, dialogs);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].text,
            "The end of the viewed file was encountered.  Do you want to start again from the "
            "beginning?");
  EXPECT_EQ(dialogs.shown[1].text,
            "The beginning of the viewed file was encountered.  Do you want to start again from "
            "the end of the file?");
  for (const MessageBoxRequest& box : dialogs.shown) {
    EXPECT_EQ(box.buttons, unsigned{kButtonYes | kButtonNo});
    EXPECT_EQ(box.icon, DialogIcon::kQuestion);
  }
}

TEST(FindLine, EmptyFileAsksNothing) {
  FakeDialogs dialogs;
  // With no lines there is no end to reach, so no question is asked.
  EXPECT_EQ(FindLine({}, std::nullopt, {"a", false, false, false}, dialogs), std::nullopt);
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace vtsk
