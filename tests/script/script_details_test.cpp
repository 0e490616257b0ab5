/*
 * Checks the one-line summaries shown for each script action, the editor's mapping from actions to
 * pages, the column layout of the action choices, the stored condition texts and wait joins, the
 * program browse request, and the parsing of file-type filter strings. Each case builds a
 * Scripting value, calls one function and compares its result; the browse test also applies the
 * chosen file back to the item.
 */
#include "script/script_details.h"

#include <gtest/gtest.h>

#include "script/script_choices.h"

namespace vtsk {
namespace {

Scripting Make(const char* action) {
  Scripting s;
  s.Action = action;
  return s;
}

TEST(ScriptItemDetails, SummarisesEachAction) {
  struct Case {
    const char* name;
    Scripting item;
    const char* want;
  };
  // with builds an item for the action and lets a lambda fill only the fields that case needs.
  auto with = [](const char* action, auto set) {
    Scripting s = Make(action);
    set(s);
    return s;
  };
  // Summaries trim trailing blanks from each field and join the fields with one space. A blank or
  // all-blank Close Program command reads Window with focus, a DDE summary leaves out its command,
  // and End If, Display Message, Exit Script and unknown actions give an empty string.
  const Case cases[] = {
      {"close named", with("Close Program", [](Scripting& s) { s.Command = "/usr/bin/gedit"; }),
       "/usr/bin/gedit"},
      {"close blank", Make("Close Program"), "Window with focus"},
      {"close blanks only", with("Close Program", [](Scripting& s) { s.Command = "   "; }),
       "Window with focus"},
      {"start", with("Start Program", [](Scripting& s) { s.Command = "gedit  "; s.Path = "/tmp "; }),
       "gedit /tmp"},
      {"start without path", with("Start Program", [](Scripting& s) { s.Command = "gedit"; }),
       "gedit"},
      {"keys", with("Send Keystrokes", [](Scripting& s) { s.Keystrokes = "[AltF4]"; }), "[AltF4]"},
      {"dde",
       with("DDE (Dynamic Data Exchange)",
            [](Scripting& s) {
              s.DDEType = "Execute ";
              s.DDEApplicationName = "org.example.App  ";
              s.DDEApplicationTopic = "/org/example";
              s.DDECommand = "not shown";
            }),
       "Execute org.example.App /org/example"},
      {"focus", with("Set Focus", [](Scripting& s) { s.FocusOnWindow = "*Notepad"; }), "*Notepad"},
      {"wait seconds and window",
       with("Wait", [](Scripting& s) { s.SecondsToWait = 5; s.WaitForWindow = "Connect To"; }),
       "5 seconds Connect To"},
      {"wait window only",
       with("Wait", [](Scripting& s) { s.WaitForWindow = "~Connect To"; }), "~Connect To"},
      {"wait seconds only", with("Wait", [](Scripting& s) { s.SecondsToWait = 12; }),
       "12 seconds"},
      {"if window", with("If Window...", [](Scripting& s) { s.WindowTitleToCheckFor = "Mail*"; }),
       "Mail*"},
      {"if time", with("If Time Elapsed...", [](Scripting& s) { s.TimeElapsed = 86400; }),
       "86400 seconds"},
      {"end if", Make("...End If"), ""},
      {"display message",
       with("Display Message", [](Scripting& s) { s.DDEApplicationName = "Hello"; }), ""},
      {"exit", Make("Exit Script"), ""},
      {"unknown", with("Dance", [](Scripting& s) { s.Keystrokes = "x"; }), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScriptItemDetails(c.item), c.want);
  }
}

// The cut counts characters, not bytes: 79 letters plus the two-byte é make 80, so the result ends
// after é and the path is never reached.
TEST(ScriptItemDetails, CutsToEightyCharactersWithoutSplittingOne) {
  Scripting s = Make("Start Program");
  s.Command = std::string(79, 'a') + "\xC3\xA9" + "tail";  // é is the 80th character
  s.Path = "/home";
  EXPECT_EQ(ScriptItemDetails(s), std::string(79, 'a') + "\xC3\xA9");
}

// Page names follow the action name exactly; Exit Script, Wait for Program End, Other and a blank
// name all fall to Other. The second loop checks that each editor page other than Other can be
// reached from at least one offered action.
TEST(ScriptChoices, PagesFollowTheActionAndUnknownGivesOther) {
  const std::pair<const char*, const char*> cases[] = {
      {"Send Keystrokes", "Keys"},   {"Wait", "Wait"},
      {"Set Focus", "Focus"},        {"DDE (Dynamic Data Exchange)", "DDE"},
      {"If Window...", "If Window"}, {"If Time Elapsed...", "If Time"},
      {"...End If", "End If"},       {"Start Program", "Start"},
      {"Display Message", "Display Message"}, {"Close Program", "Close"},
      {"Exit Script", "Other"},      {"Other", "Other"},
      {"Wait for Program End", "Other"}, {"", "Other"},
  };
  for (auto [action, page] : cases) EXPECT_EQ(PageForAction(action), page) << action;
  for (std::string_view page : EditorPages()) {
    bool reachable = page == "Other";
    for (const ActionChoice& c : ActionChoices()) reachable |= PageForAction(ActionName(c.action)) == page;
    EXPECT_TRUE(reachable) << page;
  }
}

// The choices follow ScriptActions in the same order, and their columns never decrease and end at
// 2.
TEST(ScriptChoices, ActionChoicesAreTheElevenEditorActionsInThreeColumns) {
  ASSERT_EQ(ActionChoices().size(), static_cast<std::size_t>(kEditorActionCount));
  int previous_column = 0;
  for (std::size_t i = 0; i < ActionChoices().size(); ++i) {
    EXPECT_EQ(ActionChoices()[i].action, ScriptActions()[i].action);
    EXPECT_GE(ActionChoices()[i].column, previous_column);
    previous_column = ActionChoices()[i].column;
  }
  EXPECT_EQ(ActionChoices()[2].column, 0);   // "Set Focus" closes the first column
  EXPECT_EQ(ActionChoices()[6].column, 1);   // "Display Message" the second
  EXPECT_EQ(previous_column, 2);
}

// A stored time condition is 20 characters long and reads back to the index it came from; the
// new-item default Greater Than reads as 0 and a blank window condition as 1.
TEST(ScriptChoices, ConditionChoicesReadBackAsStored) {
  for (int i = 0; i < 2; ++i) {
    const std::string stored = StoredTimeCondition(i);
    EXPECT_EQ(stored.size(), 20u);
    EXPECT_EQ(TimeConditionIndex(stored), i) << stored;
    EXPECT_EQ(WindowConditionIndex(WindowConditionChoices()[i]), i);
  }
  EXPECT_EQ(StoredTimeCondition(0), "Time Elapsed is Grea");
  EXPECT_EQ(TimeConditionIndex("Greater Than"), 0);       // a new item's default
  EXPECT_EQ(WindowConditionIndex(""), 1);
  Scripting wait;
  wait.DDEApplicationName = "Or";
  // Only Or in DDEApplicationName selects the Or join; a blank join selects And.
  EXPECT_EQ(WaitJoinChoices()[WaitJoinIndex(wait)], "Or");
  wait.DDEApplicationName = "";
  EXPECT_EQ(WaitJoinChoices()[WaitJoinIndex(wait)], "And");
}

// The dialog starts in the trimmed Path when one is filled, or else in the folder of the command's
// first word when that word has one. After a choice the command becomes the chosen file; a blank
// Path takes the file's folder, so /ls gives /, and a filled Path is kept with its blanks.
TEST(ScriptChoices, BrowseStartsInTheItemsFolderAndKeepsAFilledPath) {
  struct Case {
    const char* command;
    const char* path;
    const char* start_folder;
    const char* chosen;
    const char* want_path;
  };
  const Case cases[] = {
      {"", "", "", "/opt/tools/run.sh", "/opt/tools"},
      {"/usr/bin/gedit --new-window /tmp/x", "", "/usr/bin", "/bin/ls", "/bin"},
      {"/usr/bin/gedit", "/srv/work  ", "/srv/work", "/bin/ls", "/srv/work  "},
      {"gedit", "", "", "/ls", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Scripting item = Make("Start Program");
    item.Command = c.command;
    item.Path = c.path;
    const FileDialogRequest request = ProgramDialogRequest(item);
    EXPECT_EQ(request.title, "Select a Program");
    EXPECT_EQ(request.start_folder, c.start_folder);
    ASSERT_FALSE(request.filters.empty());
    EXPECT_EQ(request.filters[0].patterns, std::vector<std::string>{"*"});
    ApplyChosenProgram(item, c.chosen);
    EXPECT_EQ(item.Command, c.chosen);
    EXPECT_EQ(item.Path, c.want_path);
  }
}

// Names and patterns alternate between bars and semicolons split patterns; *.* becomes *, a
// trailing name with no patterns is dropped, and an empty string gives no filters.
TEST(ParseFileFilters, ReadsNamePatternPairs) {
  const std::vector<FileFilter> filters =
      ParseFileFilters("Export File|*.vts|Text|*.txt;*.TXT|All|*.*|Dangling");
  const std::vector<FileFilter> want = {{"Export File", {"*.vts"}, false},
                                        {"Text", {"*.txt", "*.TXT"}, false},
                                        {"All", {"*"}, false}};
  EXPECT_EQ(filters, want);
  EXPECT_TRUE(ParseFileFilters("").empty());
}

}  // namespace
}  // namespace vtsk
