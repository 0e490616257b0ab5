/*
 * Checks DesktopHelpText, which adapts each action's help text to this desktop. For each listed
 * action, the words that do not apply here must be gone and the replacement phrases must be
 * present word for word. Actions whose help has nothing to replace must come back unchanged.
 */
#include "script/ui/script_help_text.h"

#include <gtest/gtest.h>

#include "script/script_model.h"

namespace vtsk {
namespace {

// Only the words that are false here change; the texts keep every other word.
TEST(DesktopHelpTextTest, ReplacesOnlyWhatIsFalseOnThisDesktop) {
  struct Case {
    ScriptAction action;
    std::vector<std::string> gone;
    std::vector<std::string> present;
  };
  const Case cases[] = {
      {ScriptAction::kStartProgram,
       {"Windows", "Brookvale"},
       {"using the standard file dialog.",
        R"(To open a document, enter "xdg-open" followed by its name (for example, "xdg-open report.pdf").)",
        R"(Optionally, you may enter a path in the "Start In" field.)"}},
      {ScriptAction::kCloseProgram,
       {"EXE", "KILLPROC"},
       {R"(Specify an executable file by name* (including the full path))", "[AltF4]",
        "(* - Requires KillProc.)"}},
      {ScriptAction::kSetFocus,
       {"Notepad", "notepad"},
       {R"("*Text Editor".)", R"((d) An executable name - for example, "gedit".)", "  |  "}},
      {ScriptAction::kWait, {"Notepad"}, {R"(Example: "*Text Editor"  (d) A tilde)"}},
      {ScriptAction::kIfWindow, {"Notepad"}, {R"(Example: "*Text Editor")"}},
  };
  for (const Case& c : cases) {
    // The test checks the adapted text. HelpText gives the input before any change.
    const std::string text = DesktopHelpText(HelpText(c.action));
    // Each word in gone must not appear anywhere, and each phrase in present must appear exactly.
    // The action's name is printed on failure.
    for (const std::string& word : c.gone)
      EXPECT_EQ(text.find(word), std::string::npos) << ActionName(c.action) << ": " << word;
    for (const std::string& phrase : c.present)
      EXPECT_NE(text.find(phrase), std::string::npos) << ActionName(c.action) << ": " << phrase;
  }
  // For these actions, DesktopHelpText must return its input unchanged.
  for (ScriptAction same : {ScriptAction::kSendKeystrokes, ScriptAction::kDde,
                            ScriptAction::kIfTimeElapsed, ScriptAction::kExitScript,
                            ScriptAction::kDisplayMessage})
    EXPECT_EQ(DesktopHelpText(HelpText(same)), HelpText(same)) << ActionName(same);
}

}  // namespace
}  // namespace vtsk
