/*
 * Tests for the form that adds or changes one script item. Choosing an action turns to its page.
 * OK stores that page's inputs into the Scripting fields the action uses, some of which are shared
 * between pages. A changed item is shown and then rewritten under the same sequence. When it
 * refuses to save, the form shows a message and stays open. Other tests cover window titles read
 * again on focus, the Browse button, input names, width limits, and Cancel.
 */
#include "script/ui/update_scripting.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QCheckBox>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <set>

#include "script/script_model.h"
#include "script/ui/script_help_text.h"
#include "tests/script_ui/script_windows_fixture.h"

namespace vtsk {
namespace {

class UpdateScriptingTest : public test_support::ScriptWindowsTest {
 protected:
  // Row 0 is the default, as the insert tests use. A change passes the pointer of the row to edit.
  UpdateScriptingWindow* Open(ScriptFormRequest request, std::int32_t task, std::int64_t row = 0) {
    UpdateScriptingWindow* form = UpdateScripting(context_, request, task, row);
    EXPECT_NE(form, nullptr);
    if (form != nullptr) EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return form;
  }
  // Clicks near the left edge, where a radio button or check box has its indicator, so the click
  // toggles it whatever the label's width. The control must be visible, so it must be on the
  // current page.
  static void Click(QWidget* parent, const char* name) {
    auto* button = Child<QAbstractButton>(parent, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible()) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  static void Type(QWidget* parent, const char* name, const QString& text) {
    QWidget* w = Child<QWidget>(parent, name);
    // An editable combo box takes its keys through its line edit.
    if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
    w->setFocus();
    QTest::keyClicks(w, text);
  }
  static QString Page(UpdateScriptingWindow* form) {
    return Child<QTabWidget>(form, "Pages")->currentWidget()->objectName();
  }
};

// Each page writes its controls into the fields its action uses.
TEST_F(UpdateScriptingTest, EachPageStoresItsFields) {
  struct Case {
    const char* action;     // the choice's objectName
    const char* page;
    std::function<void(UpdateScriptingWindow*)> fill;
    std::function<void(const Scripting&)> check;
  };
  const Case cases[] = {
      {"ActionExitScript", "PageOther", [](UpdateScriptingWindow*) {},
       [](const Scripting& s) { EXPECT_EQ(s.Action, "Exit Script"); }},
      {"ActionWait", "PageWait",
       [](UpdateScriptingWindow* f) {
         Type(f, "SecondsToWait", "15");
         // WaitOr stores "Or" in DDEApplicationName, as the check below expects.
         Click(f, "WaitOr");
         Type(f, "WaitForWindow", "~Connect To");
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.Action, "Wait");
         EXPECT_EQ(s.SecondsToWait, 15);
         EXPECT_EQ(s.WaitForWindow, "~Connect To");
         EXPECT_EQ(s.DDEApplicationName, "Or");
       }},
      {"ActionDisplayMessage", "PageDisplayMessage",
       [](UpdateScriptingWindow* f) {
         Type(f, "MessageTitle", "Backup");
         Type(f, "MessageText", "Insert the \"red\" disk");
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.Action, "Display Message");
         // The message's title and text are kept in DDEApplicationTopic and DDEApplicationName.
         EXPECT_EQ(s.DDEApplicationTopic, "Backup");
         EXPECT_EQ(s.DDEApplicationName, "Insert the \"red\" disk");
       }},
      {"ActionStartProgram", "PageStart",
       [](UpdateScriptingWindow* f) {
         Type(f, "Command", "/usr/bin/rsync -a");
         Type(f, "Path", "/srv");
         Click(f, "Advanced");
         auto* advanced = Child<QDialog>(f, "ScriptingStartProgramAdvanced");
         ASSERT_NE(advanced, nullptr);
         ASSERT_TRUE(QTest::qWaitForWindowExposed(advanced));
         auto* wait = Child<QCheckBox>(advanced, "WaitForProgramEnd");
         // Clicking 6 pixels in hits the check box's indicator.
         QTest::mouseClick(wait, Qt::LeftButton, {}, QPoint(6, wait->height() / 2));
         auto* time_out = Child<QSpinBox>(advanced, "TimeOut");
         // Selecting all first makes the typed digits replace the spin box's value instead of
         // being added to it.
         time_out->selectAll();
         QTest::keyClicks(time_out, "30");
         Click(advanced, "PriorityHigh");
         Click(advanced, "WindowMode3");
         Click(advanced, "Ok");
         // The DDE page shows the same field: it must not write its old value back.
         EXPECT_EQ(Child<QLineEdit>(f, "DDEApplicationName")->text(), "133");
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.Action, "Start Program");
         EXPECT_EQ(s.Command, "/usr/bin/rsync -a");
         EXPECT_EQ(s.Path, "/srv");
         // The advanced choices end up as "133" in DDEApplicationName, and the time-out is stored
         // in TimeElapsed.
         EXPECT_EQ(s.DDEApplicationName, "133");
         EXPECT_EQ(s.TimeElapsed, 30);
       }},
      {"ActionIfTimeElapsed", "PageIfTime",
       [](UpdateScriptingWindow* f) {
         Click(f, "TimeLessThan");
         auto* seconds = Child<QSpinBox>(f, "TimeElapsed");
         seconds->selectAll();
         QTest::keyClicks(seconds, "90");
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.IfTimeElapsed, "Time Elapsed is Less");
         EXPECT_EQ(s.TimeElapsed, 90);
       }},
      {"ActionIfWindow", "PageIfWindow",
       [](UpdateScriptingWindow* f) {
         Click(f, "WindowDoesntExist");
         Type(f, "WindowTitleToCheckFor", "Untitled - *");
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.WindowExistance, "Window Doesn't Exist");
         EXPECT_EQ(s.WindowTitleToCheckFor, "Untitled - *");
       }},
      {"ActionDDEDynamicDataExchange", "PageDDE",
       [](UpdateScriptingWindow* f) {
         Type(f, "DDEApplicationName", "org.example.Editor");
         Type(f, "DDEApplicationTopic", "/org/example/Editor");
         Type(f, "DDECommand", "org.example.Editor.Open(\"a.txt\")");
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.Action, "DDE (Dynamic Data Exchange)");
         EXPECT_EQ(s.DDEApplicationName, "org.example.Editor");
         EXPECT_EQ(s.DDEApplicationTopic, "/org/example/Editor");
         EXPECT_EQ(s.DDECommand, "org.example.Editor.Open(\"a.txt\")");
       }},
      {"ActionCloseProgram", "PageClose",
       [](UpdateScriptingWindow* f) {
         Type(f, "Executable", "/usr/bin/gedit");
         // The "Start" page's input is the same field.
         EXPECT_EQ(Child<QLineEdit>(f, "Command")->text(), "/usr/bin/gedit");
       },
       [](const Scripting& s) {
         EXPECT_EQ(s.Action, "Close Program");
         EXPECT_EQ(s.Command, "/usr/bin/gedit");
       }},
  };
  // Each case gets its own task, from 11 up, holding one item at sequence 4. The new item must
  // then get 4 + 1 = 5 and be second.
  std::int32_t task = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    ++task;
    AddItem(task, 4, "first");
    // A new form always starts on the keystrokes page.
    UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, task);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Adding Scripting");
    EXPECT_EQ(Page(form), "PageKeys");
    KeepPicture(form, "update_scripting_PageKeys");
    Click(form, c.action);
    EXPECT_EQ(Page(form), c.page);
    c.fill(form);
    KeepPicture(form, QStringLiteral("update_scripting_") + c.page);
    // The spy is made before OK so that it catches the single formFinished, which must carry
    // kCompleted.
    QSignalSpy finished(form, &UpdateScriptingWindow::formFinished);
    Click(form, "OK");
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].value<Response>(), Response::kCompleted);
    const std::vector<Scripting> items = Items(task);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].Sequence, 5);
    c.check(items[1]);
  }
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(UpdateScriptingTest, ChangeShowsTheItemAndRewritesIt) {
  Table<Scripting> rows(db());
  // The item is stored under task 3 with sequence 2, and its pointer opens the form.
  rows.rec = NewScriptItem(3, 2);
  rows.rec.Action = "Wait";
  rows.rec.SecondsToWait = 5;
  rows.rec.WaitForWindow = "Connect To";
  rows.rec.DDEApplicationName = "Or";
  ASSERT_TRUE(rows.Add().ok());
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kChange, 3, rows.Pointer());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Changing Scripting");
  EXPECT_EQ(Page(form), "PageWait");
  EXPECT_TRUE(Child<QRadioButton>(form, "ActionWait")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(form, "WaitOr")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(form, "SecondsToWait")->text(), "5");
  EXPECT_EQ(Child<QComboBox>(form, "WaitForWindow")->currentText(), "Connect To");
  // The help shown is the text after DesktopHelpText has adapted it for this desktop.
  EXPECT_EQ(Child<QPlainTextEdit>(form, "Help")->toPlainText().toStdString(),
            DesktopHelpText(HelpText(ScriptAction::kWait)));
  // Only the And/Or choice changes. The sequence and the window title are written back as they
  // were.
  Click(form, "WaitAnd");
  Click(form, "OK");
  const std::vector<Scripting> items = Items(3);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Sequence, 2);
  EXPECT_EQ(items[0].DDEApplicationName, "And");
  EXPECT_EQ(items[0].WaitForWindow, "Connect To");
}

TEST_F(UpdateScriptingTest, ExitScriptIsShownAsItsOwnChoiceWhenChanged) {
  Table<Scripting> rows(db());
  rows.rec = NewScriptItem(3, 1);
  rows.rec.Action = "Exit Script";
  ASSERT_TRUE(rows.Add().ok());
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kChange, 3, rows.Pointer());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(Child<QRadioButton>(form, "ActionExitScript")->isChecked());
  EXPECT_EQ(Page(form), "PageOther");
  EXPECT_EQ(Child<QPlainTextEdit>(form, "Help")->toPlainText().toStdString(),
            HelpText(ScriptAction::kExitScript));
  Click(form, "OK");
  EXPECT_EQ(Items(3).at(0).Action, "Exit Script");
}

// Items saved under task number 0 would belong to no task.
TEST_F(UpdateScriptingTest, TaskZeroIsRefused) {
  // Task 0 is reported as soon as the form opens, but the form still opens.
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 0);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Internal Error");
  EXPECT_EQ(dialogs_.shown[0].text, "Unable to attach script to scheduled item.");
  Type(form, "Keystrokes", "abc");
  // QPointer becomes null if the form is deleted, so alive shows the form was neither closed nor
  // deleted.
  QPointer<UpdateScriptingWindow> alive(form);
  // OK reports the error again, and nothing is stored under task 0.
  Click(form, "OK");
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[1].caption, "Internal Error");
  EXPECT_TRUE(alive && alive->isVisible());
  EXPECT_TRUE(Items(0).empty());
}

// Another window took the number this form was to use: it says so and stays.
TEST_F(UpdateScriptingTest, DuplicateSequenceKeepsTheFormOpen) {
  AddItem(6, 1, "one");
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 6);
  ASSERT_NE(form, nullptr);
  // Item 2 is added only after the form has opened.
  AddItem(6, 2, "taken meanwhile");
  Type(form, "Keystrokes", "mine");
  QPointer<UpdateScriptingWindow> alive(form);
  Click(form, "OK");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Duplicate Key Error");
  EXPECT_EQ(dialogs_.shown[0].text,
            "Adding this record creates a duplicate entry for the key:Sequence");
  EXPECT_TRUE(alive && alive->isVisible());
  const std::vector<Scripting> items = Items(6);
  ASSERT_EQ(items.size(), 2u);
  // The item that was already at sequence 2 is kept as it was.
  EXPECT_EQ(items[1].Keystrokes, "taken meanwhile");
}

TEST_F(UpdateScriptingTest, WindowTitlesAreReadEachTimeTheListGetsTheFocus) {
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 2);
  ASSERT_NE(form, nullptr);
  Click(form, "ActionSetFocus");
  auto* combo = Child<QComboBox>(form, "FocusOnWindow");
  // The fake windows are set only now, so the titles can come only from a read made when the list
  // gets the focus.
  windows_.windows = {{"Terminal", 11}, {"Mail - Inbox", 12}};
  combo->lineEdit()->setFocus();
  // QTRY_COMPARE polls until the list has been filled.
  QTRY_COMPARE(combo->count(), 2);
  EXPECT_EQ(combo->itemText(1), "Mail - Inbox");
  combo->setCurrentIndex(1);   // the drop-down's choice
  windows_.windows = {{"Editor", 13}};
  // Moving the focus away and back reads the titles again, and there is now only one.
  Child<QLineEdit>(form, "Keystrokes")->setFocus();
  combo->lineEdit()->setFocus();
  QTRY_COMPARE(combo->count(), 1);
  EXPECT_EQ(combo->currentText(), "Mail - Inbox");   // the chosen title stays
  KeepPicture(form, "update_scripting_PageFocus");
  Click(form, "OK");
  EXPECT_EQ(Items(2).at(0).FocusOnWindow, "Mail - Inbox");
}

TEST_F(UpdateScriptingTest, BrowseSetsTheProgramAndAnEmptyFolder) {
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 2);
  ASSERT_NE(form, nullptr);
  Click(form, "ActionStartProgram");
  // Two answers are queued, one for each Browse click.
  files_.answers = {"/opt/tools/backup.sh", "/usr/bin/rsync"};
  Click(form, "BrowseStart");
  EXPECT_EQ(Child<QLineEdit>(form, "Command")->text(), "/opt/tools/backup.sh");
  // The folder is the chosen file's directory, filled in because Path was empty.
  EXPECT_EQ(Child<QLineEdit>(form, "Path")->text(), "/opt/tools");
  Click(form, "BrowseStart");   // a filled folder is kept
  ASSERT_EQ(files_.asked.size(), 2u);
  EXPECT_EQ(files_.asked[0].request.title, "Select a Program");
  // The second dialog starts in the folder already filled in, and Path keeps that folder even
  // though the program changes.
  EXPECT_EQ(files_.asked[1].request.start_folder, "/opt/tools");
  Click(form, "OK");
  const Scripting item = Items(2).at(0);
  EXPECT_EQ(item.Command, "/usr/bin/rsync");
  EXPECT_EQ(item.Path, "/opt/tools");
}

// Tests and positions find inputs by name: every input has its own.
TEST_F(UpdateScriptingTest, EveryInputIsNamedOnce) {
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 2);
  ASSERT_NE(form, nullptr);
  std::set<QString> names;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    // Buttons, combo boxes, spin boxes and line edits count as inputs. A line edit inside a combo
    // box or spin box belongs to that control and is skipped, as are tab bars and their buttons.
    const bool input = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QSpinBox*>(w) ||
                       (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parent()) &&
                        !qobject_cast<QSpinBox*>(w->parent()));
    if (!input || w->inherits("QTabBar") || w->parent()->inherits("QTabBar")) continue;
    EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
    EXPECT_TRUE(names.insert(w->objectName()).second) << w->objectName().toStdString();
  }
  // The count guards against a walk that found only a few of the form's inputs.
  EXPECT_GT(names.size(), 30u);
}

TEST_F(UpdateScriptingTest, TheKeyListOpensFromTheKeysPage) {
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 2);
  ASSERT_NE(form, nullptr);
  Click(form, "ViewKeys");
  QWidget* keys = nullptr;
  // The key list is found as a visible top-level window with this title.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "List of Key Abbreviations") keys = w;
  ASSERT_NE(keys, nullptr);
  // Opening the list writes KEYCODES.TXT into the keys folder that the fixture set.
  EXPECT_TRUE(std::filesystem::exists(folder_ / "KEYCODES.TXT"));
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Inputs hold their field's width in characters, whatever the characters.
TEST_F(UpdateScriptingTest, InputsKeepTheFieldWidthInCharacters) {
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 2);
  ASSERT_NE(form, nullptr);
  // This is one character, but it takes two UTF-16 code units in a QString.
  const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");   // outside the BMP
  auto* keys = Child<QLineEdit>(form, "Keystrokes");
  keys->setFocus();
  QTest::keyClicks(keys, QString(78, 'k'));
  // 78 characters plus 3 would go past 80, so only two of the three are kept, each one whole. The
  // limit counts characters, not UTF-16 units.
  keys->insert(clef + clef + clef);   // as an input method would enter them
  EXPECT_EQ(keys->text(), QString(78, 'k') + clef + clef);
  Click(form, "ActionDisplayMessage");
  // 85 characters are typed and 80 are kept.
  Type(form, "MessageText", QString(85, 'm'));
  EXPECT_EQ(Child<QLineEdit>(form, "MessageText")->text(), QString(80, 'm'));
  Click(form, "OK");
  const Scripting item = Items(2).at(0);
  EXPECT_EQ(item.Keystrokes, std::string(78, 'k') + "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E");
  // The message text is stored in DDEApplicationName, the same field the Display Message case
  // checks.
  EXPECT_EQ(item.DDEApplicationName, std::string(80, 'm'));
}

TEST_F(UpdateScriptingTest, CancelWritesNothing) {
  UpdateScriptingWindow* form = Open(ScriptFormRequest::kInsert, 2);
  ASSERT_NE(form, nullptr);
  Type(form, "Keystrokes", "abc");
  QSignalSpy finished(form, &UpdateScriptingWindow::formFinished);
  // Cancel sends kCancelled and stores no item for task 2.
  Click(form, "Cancel");
  ASSERT_EQ(finished.count(), 1);
  EXPECT_EQ(finished[0][0].value<Response>(), Response::kCancelled);
  EXPECT_TRUE(Items(2).empty());
}

}  // namespace
}  // namespace vtsk
