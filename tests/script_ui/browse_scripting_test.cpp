/*
 * Tests for the window that lists one task's script items. The fixture stores task 1 with items A,
 * B, C and D at sequences 1 to 4. Helpers read the list as shown, from the Details column, and as
 * stored, so each test can compare the window with the store. Confirmations and file choices come
 * from the fixture's fakes, whose queued replies are taken in order. Each test opens its list
 * through BrowseScripting, acts on it with real mouse clicks, and leaves closing to the fixture.
 */
#include "script/ui/browse_scripting.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QTableView>
#include <fstream>
#include <sstream>

#include "script/script_model.h"
#include "script/ui/update_scripting.h"
#include "tests/script_ui/script_windows_fixture.h"

namespace vtsk {
namespace {

class BrowseScriptingTest : public test_support::ScriptWindowsTest {
 protected:
  void SetUp() override {
    ScriptWindowsTest::SetUp();
    // The command is 90 characters long, so the heading test can check that only 80 of them are
    // shown.
    AddTask(1, "Office", "Nightly backup", std::string(90, 'c'));
    const char* keys[] = {"A", "B", "C", "D"};
    // Sequences 1 to 4 with keystrokes A to D, so both Stored and Shown read "ABCD" at the start.
    for (int i = 0; i < 4; ++i) AddItem(1, i + 1, keys[i]);
  }

  BrowseScriptingWindow* Open(std::int32_t task = 1) {
    BrowseScriptingWindow* list = BrowseScripting(context_, task);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
    return list;
  }
  // Asserting that the button is enabled makes a click on a disabled button fail the test, instead
  // of doing nothing unnoticed.
  static void Click(QWidget* parent, const char* name) {
    auto* button = Child<QPushButton>(parent, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Clicks the centre of the row's Details cell, which sets the view's current index the way a
  // user would.
  static void Highlight(BrowseScriptingWindow* list, int row) {
    QTableView& view = list->view();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(view.model()->index(row, 1)).center());
  }
  // The list as shown: the Details column, top to bottom.
  static std::string Shown(BrowseScriptingWindow* list) {
    std::string shown;
    QAbstractItemModel* model = list->view().model();
    for (int row = 0; row < model->rowCount(); ++row)
      shown += model->index(row, 1).data().toString().toStdString();
    return shown;
  }
  static std::string HighlightedText(BrowseScriptingWindow* list) {
    const QModelIndex current = list->view().currentIndex();
    // With no current row this returns an empty string, so a lost highlight compares unequal to
    // every item.
    if (!current.isValid()) return "";
    return list->view().model()->index(current.row(), 1).data().toString().toStdString();
  }
  // The stored order, and the sequences it holds.
  std::string Stored(std::int32_t task = 1) {
    std::string stored;
    for (const Scripting& item : Items(task)) stored += item.Keystrokes;
    return stored;
  }
};

TEST_F(BrowseScriptingTest, ShowsTheTaskAndItsItems) {
  BrowseScriptingWindow* list = Open();
  EXPECT_EQ(list->windowTitle(), "Scripting");
  EXPECT_EQ(Child<QLabel>(list, "HeadingCategory")->text(), "Office");
  EXPECT_EQ(Child<QLabel>(list, "HeadingDescription")->text(), "Nightly backup");
  // The 90-character command is cut to 80 characters in the heading.
  EXPECT_EQ(Child<QLabel>(list, "HeadingCommand")->text(), QString(80, 'c'));
  QAbstractItemModel* model = list->view().model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Action");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Details");
  EXPECT_EQ(model->index(0, 0).data().toString(), "Send Keystrokes");
  EXPECT_EQ(Shown(list), "ABCD");
  const std::pair<const char*, const char*> buttons[] = {
      {"Add", "&Add"},       {"Copy", "Cop&y"},        {"Edit", "&Edit"},
      {"Delete", "&Delete"}, {"Import", "&Import"},    {"Export", "E&xport"},
      {"ClearAll", "Clear All"}, {"Print", "&Print"}, {"Close", "Cl&ose"}};
  for (const auto& [name, text] : buttons) EXPECT_EQ(Child<QPushButton>(list, name)->text(), text);
  EXPECT_EQ(Child<QPushButton>(list, "MoveTop")->toolTip(), "Move record to the top");
  Highlight(list, 1);
  // The picture is taken with row 1 highlighted, so it shows a selected item.
  KeepPicture(list, "browse_scripting");
}

// Every move keeps the moved item highlighted; a move past an end changes nothing.
TEST_F(BrowseScriptingTest, MovesKeepTheItemHighlighted) {
  struct Case {
    int row;
    const char* button;
    const char* order;
  };
  // Example: {2, "MoveTop", "CABD"}: row 2 holds C, and moving it to the top gives C, A, B, D with
  // C still highlighted. {0, "MoveUp"} leaves "ABCD" unchanged because A is already first.
  const Case cases[] = {
      {2, "MoveTop", "CABD"},    {2, "MoveUp", "ACBD"},     {1, "MoveDown", "ACBD"},
      {0, "MoveBottom", "BCDA"}, {0, "MoveUp", "ABCD"},     {3, "MoveDown", "ABCD"},
      {3, "MoveTop", "DABC"},    {1, "MoveBottom", "ACDB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on row " + std::to_string(c.row));
    // Start each case from A, B, C, D at 1..4.
    for (const Scripting& item : Items(1)) {
      Table<Scripting> rows(db());
      rows.rec = item;
      ASSERT_TRUE(rows.Get(Scripting::KeyID).ok());
      ASSERT_TRUE(rows.Delete().ok());
    }
    const char* keys[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i) AddItem(1, i + 1, keys[i]);

    // A fresh list is opened so it reads the restored order.
    BrowseScriptingWindow* list = Open();
    Highlight(list, c.row);
    const std::string moved = HighlightedText(list);
    Click(list, c.button);
    EXPECT_EQ(Shown(list), c.order);
    EXPECT_EQ(Stored(), c.order);
    EXPECT_EQ(HighlightedText(list), moved);
    std::vector<std::int32_t> sequences;
    for (const Scripting& item : Items(1)) sequences.push_back(item.Sequence);
    // Only which item holds each sequence changes. The numbers stay 1 to 4 whatever the order.
    EXPECT_EQ(sequences, (std::vector<std::int32_t>{1, 2, 3, 4}));
    // The window is closed and its deferred deletion is run, so the next case works on a new list
    // only.
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // No case shows a dialog, including the moves past an end that change nothing.
  EXPECT_TRUE(dialogs_.shown.empty());
}

// A move that cannot be written leaves the script and the list as they were.
TEST_F(BrowseScriptingTest, FailedMoveKeepsOrderAndHighlight) {
  // The trigger aborts any update of the row whose keystrokes are B. Moving D to the top has to
  // rewrite B's row, so the move fails.
  ASSERT_TRUE(db().Exec("CREATE TRIGGER fail_rewrite BEFORE UPDATE ON \"Scripting\" WHEN "
                        "OLD.\"Keystrokes\" = 'B' BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                  .ok());
  BrowseScriptingWindow* list = Open();
  Highlight(list, 3);
  Click(list, "MoveTop");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Error!");
  // rfind with position 0 checks only that the message text starts with this prefix.
  EXPECT_EQ(dialogs_.shown[0].text.rfind("Record swap error: ", 0), 0u);
  // Neither the store nor the list keeps any part of the move.
  EXPECT_EQ(Stored(), "ABCD");
  EXPECT_EQ(Shown(list), "ABCD");
  EXPECT_EQ(HighlightedText(list), "D");
}

// "&Add" puts the new item directly after the highlighted one.
TEST_F(BrowseScriptingTest, AddPlacesTheNewItemAfterTheHighlightedOne) {
  BrowseScriptingWindow* list = Open();
  // With B highlighted, the new item N goes between B and C, and C and D move down.
  Highlight(list, 1);
  Click(list, "Add");
  // OpenForm returns the form that the Add click opened.
  UpdateScriptingWindow* form = list->OpenForm();
  ASSERT_NE(form, nullptr);
  auto* keys = Child<QLineEdit>(form, "Keystrokes");
  keys->setFocus();
  QTest::keyClicks(keys, "N");
  QTest::mouseClick(Child<QPushButton>(form, "OK"), Qt::LeftButton);
  EXPECT_EQ(Stored(), "ABNCD");
  EXPECT_EQ(Shown(list), "ABNCD");
  EXPECT_EQ(HighlightedText(list), "N");
}

// A copy starts from the highlighted item's values and goes to the end.
TEST_F(BrowseScriptingTest, CopyGoesToTheEnd) {
  BrowseScriptingWindow* list = Open();
  Highlight(list, 0);
  Click(list, "Copy");
  UpdateScriptingWindow* form = list->OpenForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Adding Scripting");
  // The copy form starts from the highlighted item's keystrokes.
  EXPECT_EQ(Child<QLineEdit>(form, "Keystrokes")->text(), "A");
  QTest::mouseClick(Child<QPushButton>(form, "OK"), Qt::LeftButton);
  EXPECT_EQ(Stored(), "ABCDA");
  // The copy takes the next sequence after the last one (4 + 1 = 5), and its row, row 4, becomes
  // the highlighted one.
  EXPECT_EQ(Items(1).back().Sequence, 5);
  EXPECT_EQ(list->view().currentIndex().row(), 4);
}

TEST_F(BrowseScriptingTest, EditAndDeleteKeepThePlace) {
  BrowseScriptingWindow* list = Open();
  Highlight(list, 2);
  Click(list, "Edit");
  UpdateScriptingWindow* form = list->OpenForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Changing Scripting");
  auto* keys = Child<QLineEdit>(form, "Keystrokes");
  keys->setFocus();
  // keyClicks appends to the existing "C", which gives "Cx".
  QTest::keyClicks(keys, "x");
  QTest::mouseClick(Child<QPushButton>(form, "OK"), Qt::LeftButton);
  EXPECT_EQ(Shown(list), "ABCxD");
  EXPECT_EQ(HighlightedText(list), "Cx");

  // The replies are used in order: the first Delete is cancelled and the second is confirmed.
  dialogs_.replies = {kButtonCancel, kButtonOk};
  Click(list, "Delete");
  EXPECT_EQ(Stored(), "ABCxD");   // not confirmed
  Click(list, "Delete");
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[1].caption, "Confirm Delete");
  EXPECT_EQ(Stored(), "ABD");
  EXPECT_EQ(Shown(list), "ABD");
  EXPECT_EQ(HighlightedText(list), "D");   // the item that took its place
}

TEST_F(BrowseScriptingTest, ExportAndImportThroughTheWindow) {
  // Task 2 already holds Z at sequence 7, so the imported items must follow it.
  AddTask(2, "Office", "Copy target", "N/A");
  AddItem(2, 7, "Z");
  const std::string file = folder_ / "script.vts";
  // Both file dialogs answer with the same path: the export writes the file and the import reads
  // it.
  files_.answers = {file, file};
  BrowseScriptingWindow* source = Open(1);
  Click(source, "Export");
  source->close();
  BrowseScriptingWindow* target = Open(2);
  Click(target, "Import");
  ASSERT_EQ(files_.asked.size(), 2u);
  EXPECT_EQ(files_.asked[0].request.title, "Export to File");
  EXPECT_TRUE(files_.asked[0].save);
  EXPECT_EQ(files_.asked[1].request.title, "Choose File to Import");
  // The file last chosen is offered again.
  EXPECT_EQ(files_.asked[1].request.start_folder, folder_.path());
  EXPECT_EQ(files_.asked[1].request.start_file, "script.vts");
  // A to D are appended after Z and numbered on from 7, so they get 8 to 11.
  EXPECT_EQ(Stored(2), "ZABCD");
  EXPECT_EQ(Shown(target), "ZABCD");
  std::vector<std::int32_t> sequences;
  for (const Scripting& item : Items(2)) sequences.push_back(item.Sequence);
  EXPECT_EQ(sequences, (std::vector<std::int32_t>{7, 8, 9, 10, 11}));
  EXPECT_TRUE(dialogs_.shown.empty());
}

// Items written elsewhere show when the user comes back to the list.
TEST_F(BrowseScriptingTest, ComingBackReadsWhatOthersWrote) {
  BrowseScriptingWindow* list = Open();
  // The list must really be active first, so that activating it again later counts as coming back
  // to it.
  list->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(list));
  Highlight(list, 1);
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // E is written straight to the store while the other window is active.
  AddItem(1, 9, "E");
  list->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(list));
  EXPECT_EQ(Shown(list), "ABCDE");
  // The refresh keeps the same item, B, highlighted.
  EXPECT_EQ(HighlightedText(list), "B");
}

TEST_F(BrowseScriptingTest, ClearAllAsksFirst) {
  // An item of task 2 checks that Clear All deletes only the current task's items.
  AddItem(2, 1, "other task");
  BrowseScriptingWindow* list = Open();
  // The first question is answered No and changes nothing. The second is answered Yes.
  dialogs_.replies = {kButtonNo, kButtonYes};
  Click(list, "ClearAll");
  EXPECT_EQ(Stored(), "ABCD");
  Click(list, "ClearAll");
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  for (const MessageBoxRequest& box : dialogs_.shown) {
    EXPECT_EQ(box.text, "Delete all script items for the current task?");
    EXPECT_EQ(box.caption, "Clear All");
    EXPECT_EQ(box.icon, DialogIcon::kQuestion);
    EXPECT_EQ(box.buttons, kButtonYes | kButtonNo);
  }
  EXPECT_TRUE(Items(1).empty());
  EXPECT_EQ(list->view().model()->rowCount(), 0);
  // With no rows left, Edit is disabled.
  EXPECT_FALSE(Child<QPushButton>(list, "Edit")->isEnabled());
  EXPECT_EQ(Stored(2), "other task");
}

TEST_F(BrowseScriptingTest, PrintPreviewsTheScriptAndThePlaceIsKept) {
  BrowseScriptingWindow* list = Open();
  Click(list, "Print");
  // The preview is a child of the list window, and no message box is shown for it.
  QPrintPreviewDialog* preview = list->findChild<QPrintPreviewDialog*>();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_TRUE(dialogs_.shown.empty());
  preview->close();
  // Closing the list writes its place to the position file under a [BrowseScripting] section. The
  // file's text is printed if the check fails.
  list->close();
  std::ifstream in(context_.position_file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[BrowseScripting]"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace vtsk
