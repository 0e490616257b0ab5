#include "store/text_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace vtsk {
namespace {

TEST(FitTextTest, TrimsAndCutsOnCharacterBoundaries) {
  struct Case {
    std::string in;
    std::size_t width;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"abc   ", 10, "abc"},
      {"abcdef", 3, "abc"},
      {"ab cdef", 3, "ab"},                          // the cut leaves a blank: trimmed
      {"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t"},         // two characters, three bytes
      {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
      {"  lead", 10, "  lead"},                      // leading blanks are kept
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    FitText(text, c.width);
    EXPECT_EQ(text, c.out) << "'" << c.in << "' to " << c.width;
  }
}

}  // namespace
}  // namespace vtsk
