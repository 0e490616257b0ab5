/*
 * Checks that CommandStates decides which commands are enabled from whether rows exist, the
 * allowed requests and select mode, and how CommandMenuText turns that into a menu string. In the
 * string, entries are joined by "|", a disabled entry is prefixed with "~", and disallowed entries
 * are left out.
 */
#include "shell/list/command_states.h"

#include <gtest/gtest.h>

namespace vtsk {
namespace {

TEST(CommandStates, RowsAndPermissionsDecideWhatIsEnabled) {
  struct Case {
    bool has_rows;
    AllowedRequests allowed;
    bool select_mode;
    CommandState want;
    const char* menu;
  };
  const Case cases[] = {
      {false, {true, true, true}, false, {true, false, false, false}, "&Add|~&Edit|~&Delete"},
      {true, {true, true, true}, false, {true, true, true, false}, "&Add|&Edit|&Delete"},
      {true, {false, true, false}, false, {false, true, false, false}, "&Edit"},
      {false, {false, false, false}, true, {false, false, false, false}, "~&Select"},
      {true, {true, false, false}, true, {true, false, false, true}, "&Select|&Add"},
  };
  // Only the insert text is set here. The "&Edit", "&Delete" and "&Select" texts come from
  // CommandTexts' own defaults.
  CommandTexts texts;
  texts.insert = "&Add";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    const CommandState state = CommandStates(c.has_rows, c.allowed, c.select_mode);
    EXPECT_EQ(state, c.want);
    EXPECT_EQ(CommandMenuText(texts, state, c.allowed, c.select_mode), c.menu);
  }
}

}  // namespace
}  // namespace vtsk
