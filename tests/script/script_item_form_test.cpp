/*
 * Checks how the script item form opens for insert, copy and change, how choosing an action and
 * finishing the form write the form's own fields back into its Scripting row, and which rows the
 * form refuses. OpenScriptItemForm primes form.item from the request and the highlighted row, the
 * tests edit form fields, and FinishScriptItemForm returns a message only when it refuses the row.
 */
#include "script/script_item_form.h"

#include <gtest/gtest.h>

#include "script/script_model.h"
#include "tests/script/script_test_support.h"

namespace vtsk {
namespace {

TEST(ScriptItemForm, OpeningPrimesOrKeepsTheRow) {
  Scripting highlighted = WaitItem(5, "Connect To", "Or");
  highlighted.ID = 3;
  highlighted.Sequence = 2;

  // Insert ignores the highlighted row and starts from a new item for task 3 at sequence 7, shown
  // on the Keys page.
  const ScriptItemForm insert = OpenScriptItemForm(ScriptFormRequest::kInsert, highlighted, 3, 7);
  EXPECT_EQ(insert.item, NewScriptItem(3, 7));
  EXPECT_EQ(ShownPage(insert), "Keys");

  // Copy keeps every field of the highlighted row except Sequence, which becomes 7, and reads the
  // row's Or join into and_or.
  const ScriptItemForm copy = OpenScriptItemForm(ScriptFormRequest::kCopy, highlighted, 3, 7);
  Scripting want = highlighted;
  want.Sequence = 7;
  EXPECT_EQ(copy.item, want);
  EXPECT_EQ(copy.and_or, "Or");
  EXPECT_EQ(ShownPage(copy), "Wait");

  const ScriptItemForm change = OpenScriptItemForm(ScriptFormRequest::kChange, highlighted, 3, 7);
  EXPECT_EQ(change.item, highlighted);
  // Copy shares the insert title because it adds a row.
  EXPECT_EQ(ScriptItemFormTitle(ScriptFormRequest::kChange), "Changing Scripting");
  EXPECT_EQ(ScriptItemFormTitle(ScriptFormRequest::kCopy), "Adding Scripting");
}

TEST(ScriptItemForm, OkStoresTheFormsOwnValuesInTheirFields) {
  struct Case {
    const char* name;
    Scripting start;
    void (*edit)(ScriptItemForm&);
    void (*check)(const Scripting&);
  };
  // Captureless lambdas convert to the plain function pointers held in Case.
  const Case cases[] = {
      {"wait with Or", WaitItem(5, "Connect To"),
       [](ScriptItemForm& f) { f.and_or = "Or"; },
       [](const Scripting& s) {
         EXPECT_EQ(s.DDEApplicationName, "Or");
         EXPECT_EQ(s.WaitForWindow, "Connect To");
       }},
      {"wait with a blank join reads And", WaitItem(5, ""), [](ScriptItemForm&) {},
       [](const Scripting& s) { EXPECT_EQ(s.DDEApplicationName, "And"); }},
      {"display message", Item("Send Keystrokes"),
       [](ScriptItemForm& f) {
         ChooseAction(f, "Display Message");
         f.message_title = "Backup";
         f.message_text = "Insert the backup disk";
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.Action, "Display Message");
         EXPECT_EQ(s.DDEApplicationName, "Insert the backup disk");
         EXPECT_EQ(s.DDEApplicationTopic, "Backup");
       }},
      {"exit script", Keys("x"), [](ScriptItemForm& f) { ChooseAction(f, "Exit Script"); },
       [](const Scripting& s) { EXPECT_EQ(s.Action, "Exit Script"); }},
      {"exit script chosen, then another action", Keys("x"),
       [](ScriptItemForm& f) {
         // The last action chosen is the one stored.
         ChooseAction(f, "Exit Script");
         ChooseAction(f, "Set Focus");
       },
       [](const Scripting& s) { EXPECT_EQ(s.Action, "Set Focus"); }},
      {"start program keeps its option code", Item("Start Program"),
       [](ScriptItemForm& f) { SetOptionCode(f.item, {true, ProcessPriority::kHigh, ShowMode::kMaximised}); },
       [](const Scripting& s) { EXPECT_EQ(s.DDEApplicationName, "133"); }},
  };
  // Each case edits its row under a change request, and nullopt from FinishScriptItemForm means
  // the row was accepted. The join is stored in DDEApplicationName, and a blank join is stored as
  // And; a display message keeps its text in DDEApplicationName and its title in
  // DDEApplicationTopic.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scripting start = c.start;
    start.ID = 3;
    start.Sequence = 1;
    ScriptItemForm form = OpenScriptItemForm(ScriptFormRequest::kChange, start, 3, 2);
    c.edit(form);
    EXPECT_EQ(FinishScriptItemForm(form), std::nullopt);
    c.check(form.item);
  }
}

// An Exit Script row is opened as Other on the Other page, yet shows Exit Script help until
// another action is chosen.
TEST(ScriptItemForm, ExitScriptIsEditedAsOtherWithItsOwnHelp) {
  Scripting exit = ExitItem();
  exit.ID = 3;
  ScriptItemForm form = OpenScriptItemForm(ScriptFormRequest::kChange, exit, 3, 2);
  EXPECT_EQ(form.item.Action, "Other");
  EXPECT_EQ(ShownPage(form), "Other");
  EXPECT_EQ(ShownHelp(form), HelpText(ScriptAction::kExitScript));
  ChooseAction(form, "Wait");
  EXPECT_EQ(ShownHelp(form), HelpText(ScriptAction::kWait));
}

// A row whose action really is Other cannot be saved and keeps its action; a form opened for task
// 0 is refused as unattached, with an Internal Error caption.
TEST(ScriptItemForm, LostOtherActionAndTaskZeroAreRefused) {
  Scripting other = Item("Other");
  other.ID = 3;
  ScriptItemForm form = OpenScriptItemForm(ScriptFormRequest::kChange, other, 3, 2);
  const auto lost = FinishScriptItemForm(form);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->text, "\"Other\" script item not recorded correctly.  Re-enter.");
  EXPECT_EQ(lost->caption, "Error");
  EXPECT_EQ(form.item.Action, "Other");

  ScriptItemForm unattached = OpenScriptItemForm(ScriptFormRequest::kInsert, {}, 0, 1);
  ASSERT_TRUE(UnattachedScriptError(unattached));
  const auto refused = FinishScriptItemForm(unattached);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->text, "Unable to attach script to scheduled item.");
  EXPECT_EQ(refused->caption, "Internal Error");
}

}  // namespace
}  // namespace vtsk
