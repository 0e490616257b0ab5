/*
 * Checks SplitCommandLine against a table of lines and their expected words, then against lines
 * whose quoting is left open. Each call passes an error string. A success must yield a value, and
 * a refusal must leave no value and a non-empty error.
 */
#include "platform/linux/command_line.h"

#include <gtest/gtest.h>

namespace vtsk {
namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
};

// The cases show that quotes and backslashes only group characters. $, *, ;, |, backticks and ~
// stay literal text, and quoted and unquoted pieces that touch join into one word, as in pre"mid
// dle"post.
TEST(SplitCommandLineTest, FollowsShellQuotingWithoutExpansion) {
  const SplitCase cases[] = {
      {"", {}},
      {"   ", {}},
      {"prog", {"prog"}},
      {"  prog   a\tb  ", {"prog", "a", "b"}},
      {"prog 'two words' \"and three words\"", {"prog", "two words", "and three words"}},
      {"prog \"\" ''", {"prog", "", ""}},
      {"prog a\\ b", {"prog", "a b"}},
      {"prog \"say \\\"hi\\\" \\\\ \\n\"", {"prog", "say \"hi\" \\ \\n"}},
      {"prog 'it''s'", {"prog", "its"}},
      {"prog 'a\\b'", {"prog", "a\\b"}},
      {"pre\"mid dle\"post", {"premid dlepost"}},
      {"prog $HOME * ; | && `x` ~", {"prog", "$HOME", "*", ";", "|", "&&", "`x`", "~"}},
      {"\"/opt/My Programs/tool\" --file=\"a b.txt\"", {"/opt/My Programs/tool", "--file=a b.txt"}},
      {"prog ä€", {"prog", "ä€"}},
      // A backslash-newline joins lines and is no word of its own.
      {"prog a \\\n b", {"prog", "a", "b"}},
      {"prog a\\\nb", {"prog", "ab"}},
  };
  for (const SplitCase& c : cases) {
    std::string error;
    auto words = SplitCommandLine(c.line, &error);
    ASSERT_TRUE(words.has_value()) << c.line << ": " << error;
    EXPECT_EQ(*words, c.words) << c.line;
  }
}

TEST(SplitCommandLineTest, RefusesUnfinishedQuotingWithAReason) {
  const char* bad[] = {"prog 'open", "prog \"open", "prog trailing\\", "\"a\\\""};
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(SplitCommandLine(line, &error).has_value()) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

}  // namespace
}  // namespace vtsk
