/*
 * Drives the WindowLookup browse list and its update form end to end against a real Store in a
 * temporary folder. SetUp opens the WindowLookup table through two Store objects on the same
 * folder and seeds three titled rows. The second Store writes as another process would, so tests
 * can change rows underneath the open list. LoopingDialogs answers and records the message boxes
 * the list and form raise, and it can run code while a box is open. QPointer values turn null when
 * their window is destroyed, which lets tests wait for deferred deletion.
 */
#include "personal/ui/window_lookup_windows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/fake/fake_dialogs.h"
#include "shell/form/form_session.h"
#include "shell/form/form_window.h"
#include "shell/list/browse_window.h"
#include "store/open_table.h"
#include "tests/shell/looping_dialogs.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

using W = WindowLookup;
using test_support::LoopingDialogs;

class WindowLookupWindowsTest : public ::testing::Test {
 protected:
  // Both stores open the table before seeding. Every seeded row has the same date and time, which
  // the list shows as JAN 9,2020 and 1:00AM.
  void SetUp() override {
    for (Store* store : {store_.get(), other_store_.get()})
      ASSERT_TRUE(OpenTable(*store, TableId::kWindowLookup, {}, open_dialogs_, terminator_).ok());
    for (const char* title : {"Editor", "Mail", "Terminal"}) Add(title, 80000);
  }

  void TearDown() override {
    // Closing the list, then running a zero wait and the deferred deletes, destroys the window
    // before the fixture's stores and dialogs are destroyed.
    if (list_) list_->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::int64_t Add(const std::string& title, Date date) {
    Table<W> rows(*store_);
    rows.rec.Title = title;
    rows.rec.Date = date;
    rows.rec.Time = 360001;
    EXPECT_TRUE(rows.Add().ok());
    // Returns the rowid of the new row, read from the table's Pointer after Add.
    return rows.Pointer();
  }

  // Reads row_version straight from SQLite so a test can tell whether a save actually wrote the
  // row.
  std::int64_t Version(std::int64_t rowid) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(store_->Main().handle(),
                       "SELECT row_version FROM WindowLookup WHERE rowid=?", -1, &statement,
                       nullptr);
    sqlite3_bind_int64(statement, 1, rowid);
    sqlite3_step(statement);
    const std::int64_t version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
  }

  std::string PositionFile() {
    std::ifstream in(context_.position_file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  BrowseWindow* Open() {
    list_ = BrowseWindowLookup(*store_, context_);
    // Shortcuts reach only the active window.
    list_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(list_));
    // Focus on the view so that key clicks and typed locator text reach it.
    list_->view().setFocus();
    return list_;
  }

  void Trigger(const char* action) {
    QAction* found = list_->findChild<QAction*>(action);
    ASSERT_NE(found, nullptr) << action;
    // Asserting that the action is enabled keeps a test from triggering a command the window has
    // switched off.
    ASSERT_TRUE(found->isEnabled()) << action;
    found->trigger();
  }

  QLineEdit* Input(const char* name) {
    return list_->OpenForm() ? list_->OpenForm()->findChild<QLineEdit*>(name) : nullptr;
  }

  void ClickOk() {
    FormWindow* form = list_->OpenForm();
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->findChild<QPushButton*>("OK"), Qt::LeftButton);
  }

  std::string Title(std::int64_t rowid) {
    Table<W> rows(*store_);
    // (gone) marks a rowid that can no longer be reread, as after a delete.
    return rows.Reget(rowid).ok() ? rows.rec.Title : "(gone)";
  }

  test_support::TempFolder folder_;
  FakeDialogs open_dialogs_;
  FakeTerminator terminator_;
  // store_ is initialized after folder_ because it is created inside that folder, and members are
  // constructed in declaration order.
  std::unique_ptr<Store> store_ = Store::Create(folder_.path());
  std::unique_ptr<Store> other_store_ = Store::Create(folder_.path());   // another process
  LoopingDialogs dialogs_;
  // context_ follows dialogs_ for the same reason. It holds the position file that the list reads
  // and writes.
  FormContext context_{dialogs_, folder_ / "POSITION.INI"};
  // A QPointer, so tests can see the list become null after it closes and deletes itself.
  QPointer<BrowseWindow> list_;
};

TEST_F(WindowLookupWindowsTest, TheListShowsItsPagesColumnsAndCommands) {
  Open();
  EXPECT_EQ(list_->windowTitle(), "Browse the WindowLookup File");
  auto* tabs = list_->findChild<QTabBar*>("Pages");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "WL:KeyTitle");
  EXPECT_EQ(tabs->tabText(1), "By Date");
  EXPECT_EQ(list_->model().headerData(1, Qt::Horizontal).toString(), "Date");
  EXPECT_EQ(list_->model().data(list_->model().index(0, 0)).toString(), "Editor");
  EXPECT_EQ(list_->model().data(list_->model().index(0, 1)).toString(), "JAN 9,2020");
  EXPECT_EQ(list_->model().data(list_->model().index(0, 2)).toString(), "1:00AM");
  // Menu entries are joined by |, and & marks each shortcut letter.
  EXPECT_EQ(list_->MenuText(), "&Add|&Edit|&Delete");
  for (const char* name : {"Insert", "Change", "Delete", "Close"})
    EXPECT_NE(list_->findChild<QPushButton*>(name), nullptr) << name;
  EXPECT_EQ(list_->findChild<QPushButton*>("Close")->text(), "Cl&ose");
}

TEST_F(WindowLookupWindowsTest, CtrlEnterAndDoubleClickChangeAndTheMenuHoldsTheButtonsActions) {
  Open();
  QList<QAction*> menu = list_->view().actions();
  for (const char* name : {"InsertAction", "ChangeAction", "DeleteAction"})
    EXPECT_TRUE(menu.contains(list_->findChild<QAction*>(name))) << name;
  list_->findChild<QAction*>("ChangeAction")->setEnabled(false);
  EXPECT_FALSE(list_->findChild<QPushButton*>("Change")->isEnabled()) << "one action, two faces";
  list_->findChild<QAction*>("ChangeAction")->setEnabled(true);

  // Ctrl+Return opens the change form for the highlighted row.
  QTest::keyClick(&list_->view(), Qt::Key_Return, Qt::ControlModifier);
  ASSERT_NE(list_->OpenForm(), nullptr);
  EXPECT_EQ(list_->OpenForm()->windowTitle(), "Changing a WindowLookup Record");
  QTest::mouseClick(list_->OpenForm()->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  EXPECT_EQ(list_->OpenForm(), nullptr);

  // Row 1 in title order is Mail. The single click highlights it first, so the double-click edits
  // that row.
  const QRect cell = list_->view().visualRect(list_->model().index(1, 0));
  QTest::mouseClick(list_->view().viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(list_->view().viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_NE(list_->OpenForm(), nullptr);
  EXPECT_EQ(Input("Title")->text(), "Mail");
}

TEST_F(WindowLookupWindowsTest, AnEmptyListOffersOnlyAdd) {
  Table<W> rows(*store_);
  rows.SetFirst(W::KeyTitle);
  while (rows.Next().ok()) ASSERT_TRUE(rows.Delete().ok());
  Open();
  // A ~ before an entry marks it disabled, so with no rows only Add is offered.
  EXPECT_EQ(list_->MenuText(), "&Add|~&Edit|~&Delete");
}

TEST_F(WindowLookupWindowsTest, ChangeWithNothingChangedWritesNothing) {
  Open();
  const std::int64_t rowid = list_->CurrentRowid();
  const std::int64_t version = Version(rowid);
  Trigger("ChangeAction");
  ASSERT_NE(list_->OpenForm(), nullptr);
  EXPECT_EQ(list_->OpenForm()->windowTitle(), "Changing a WindowLookup Record");
  EXPECT_EQ(Input("Title")->text(), "Editor");
  ClickOk();
  EXPECT_EQ(list_->OpenForm(), nullptr);
  // OK with unchanged fields closes the form without writing: row_version stays the same and no
  // box appears.
  EXPECT_EQ(Version(rowid), version);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(WindowLookupWindowsTest, ADuplicateTitleKeepsTheFormOpenWithTheTitleSelected) {
  Open();
  QTest::keyClick(&list_->view(), Qt::Key_Insert);
  ASSERT_NE(list_->OpenForm(), nullptr);
  EXPECT_EQ(list_->OpenForm()->windowTitle(), "Adding a WindowLookup Record");
  // "mail" differs from the seeded Mail only in case, yet it counts as a duplicate on the title
  // key.
  QTest::keyClicks(Input("Title"), "mail");
  ClickOk();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Duplicate Key Error");
  EXPECT_EQ(dialogs_.shown[0].text,
            "Adding this record creates a duplicate entry for the key:WL:KeyTitle");
  ASSERT_NE(list_->OpenForm(), nullptr);
  EXPECT_TRUE(list_->OpenForm()->isVisible());
  EXPECT_EQ(list_->OpenForm()->focusWidget(), Input("Title"));
  // The form stays open with the Title text selected so the user can type over it.
  EXPECT_EQ(Input("Title")->selectedText(), "mail");
}

TEST_F(WindowLookupWindowsTest, ABlankTitleIsRefusedAndNothingIsWritten) {
  Open();
  Trigger("InsertAction");
  // Only the date is filled, so Title is left blank.
  QTest::keyClicks(Input("Date"), "JAN 5,2021");
  ClickOk();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Field Contents Error");
  // The table still holds only the three seeded rows, so nothing was written.
  EXPECT_EQ(Table<W>(*store_).Count(), 3);
}

TEST_F(WindowLookupWindowsTest, AnInsertedRowIsHighlightedWhenTheFormCloses) {
  Open();
  Trigger("InsertAction");
  QTest::keyClicks(Input("Title"), "Calculator");
  QTest::keyClicks(Input("Time"), "9:30AM");
  ClickOk();
  EXPECT_EQ(list_->OpenForm(), nullptr);
  // Calculator sorts ahead of Editor in title order, so it becomes row 0 and stays highlighted
  // after the form closes.
  EXPECT_EQ(Title(list_->CurrentRowid()), "Calculator");
  EXPECT_EQ(list_->model().data(list_->model().index(0, 0)).toString(), "Calculator");
}

TEST_F(WindowLookupWindowsTest, AFormThatAllowsOnlyChangeRefusesAnInsert) {
  ListSpec spec = BrowseWindowLookupSpec(*store_, context_);
  // Static, so the spec outlives this test body for the form that the lambda builds. Only the
  // middle permission is on, and the test shows that this refuses inserts.
  static FormSpec<W> change_only = UpdateWindowLookupSpec();
  change_only.allowed = {false, true, false};
  spec.make_form = [this](QWidget* parent) {
    return new FormWindow(
        std::make_unique<FormSession<W>>(store_->Main(), change_only, context_), context_,
        parent);
  };
  list_ = new BrowseWindow(std::move(spec), context_);
  list_->show();
  // The count of rows read is taken before a row is added behind the list's back, so any refresh
  // after the refusal would raise it.
  const std::size_t read = list_->model().RowsRead();
  Add("Added meanwhile", 90000);   // a refresh would show it
  // The list's insert action is enabled; it is the form that refuses, with the Invalid Request
  // box.
  Trigger("InsertAction");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Invalid Request");
  EXPECT_EQ(dialogs_.shown[0].text,
            "This procedure was called to insert a record, however inserts are not allowed for "
            "this procedure.  Press OK to return to the calling procedure");
  EXPECT_EQ(list_->OpenForm(), nullptr);
  EXPECT_EQ(list_->model().RowsRead(), read) << "the list was not refreshed";
}

TEST_F(WindowLookupWindowsTest, AnotherStationsChangeShowsTheirValuesInOneBoxAndCtrlQuoteRecalls) {
  Open();
  const std::int64_t rowid = list_->CurrentRowid();
  Trigger("ChangeAction");
  Input("Title")->clear();
  QTest::keyClicks(Input("Title"), "My editor");
  {
    Table<W> theirs(*other_store_);
    // The other store rereads and saves the same row while the form still holds the old values.
    ASSERT_TRUE(theirs.Reget(rowid).ok());
    theirs.rec.Title = "Their editor";
    ASSERT_TRUE(theirs.Put().ok());
  }
  ClickOk();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Record Was Not Updated");
  ASSERT_NE(list_->OpenForm(), nullptr);
  // After the conflict, the form shows the values that are now stored.
  EXPECT_EQ(Input("Title")->text(), "Their editor");
  // Ctrl+apostrophe brings back what this user had typed before the reload.
  QTest::keyClick(Input("Title"), Qt::Key_Apostrophe, Qt::ControlModifier);
  EXPECT_EQ(Input("Title")->text(), "My editor");
  ClickOk();
  EXPECT_EQ(Title(rowid), "My editor");
  // The second OK writes without another box, because the form was reloaded from the current row.
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(WindowLookupWindowsTest, DeleteAsksThenRemovesTheRowAndHighlightsTheNext) {
  Open();
  const std::int64_t editor = list_->CurrentRowid();
  dialogs_.replies = {kButtonOk};
  // The Delete key asks first, and the scripted OK reply lets the delete go ahead.
  QTest::keyClick(&list_->view(), Qt::Key_Delete);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Confirm Delete");
  EXPECT_EQ(Title(editor), "(gone)");
  // The highlight moves to the row that followed the deleted one in title order.
  EXPECT_EQ(list_->model().data(list_->view().currentIndex().siblingAtColumn(0)).toString(),
            "Mail");
}

TEST_F(WindowLookupWindowsTest, ClosingTheListWhileABoxIsOpenDoesNotCrash) {
  Open();
  const std::int64_t editor = list_->CurrentRowid();
  dialogs_.replies = {kButtonOk};
  dialogs_.during = [this] { list_->close(); };   // inside "Confirm Delete"
  Trigger("DeleteAction");
  EXPECT_TRUE(list_) << "not destroyed under the box's loop";
  // Once the box returns, the deferred delete runs and the QPointer turns null within two seconds.
  EXPECT_TRUE(QTest::qWaitFor([this] { return list_.isNull(); }, 2000));
  EXPECT_TRUE(list_.isNull());
  EXPECT_EQ(Title(editor), "(gone)") << "the answered delete still happened";
}

TEST_F(WindowLookupWindowsTest, ClosingTheListWhileAFormsBoxIsOpenEndsBoth) {
  Open();
  Trigger("InsertAction");
  QPointer<FormWindow> form = list_->OpenForm();
  QTest::keyClicks(Input("Title"), "Mail");
  dialogs_.during = [this] { list_->close(); };   // inside "Duplicate Key Error"
  // Typing Mail makes OK raise the duplicate key box, and the list is closed inside that box; the
  // form goes away with its list.
  ClickOk();
  EXPECT_TRUE(QTest::qWaitFor([&] { return list_.isNull() && form.isNull(); }, 2000));
  EXPECT_TRUE(list_.isNull());
  EXPECT_TRUE(form.isNull());
}

TEST_F(WindowLookupWindowsTest, TheLocatorAndTheDatePageFindRows) {
  Open();
  list_->view().setFocus();
  // The typed letters go to the Locator field and move the highlight to the matching title.
  QTest::keyClicks(&list_->view(), "te");
  EXPECT_EQ(list_->findChild<QLineEdit*>("Locator")->text(), "te");
  EXPECT_EQ(Title(list_->CurrentRowid()), "Terminal");
  Add("Older", 70000);
  // Switching to the date page reloads the rows in date order and keeps the highlighted row. The
  // reload includes the row added after the list opened.
  list_->findChild<QTabBar*>("Pages")->setCurrentIndex(1);
  EXPECT_EQ(Title(list_->CurrentRowid()), "Terminal") << "the same row in the new order";
  EXPECT_EQ(list_->model().data(list_->model().index(0, 0)).toString(), "Older");
}

TEST_F(WindowLookupWindowsTest, HomeAndEndGoToTheEndsOfTheTable) {
  Open();
  // End and Home jump to the last and first rows in title order.
  QTest::keyClick(&list_->view(), Qt::Key_End);
  EXPECT_EQ(Title(list_->CurrentRowid()), "Terminal");
  QTest::keyClick(&list_->view(), Qt::Key_Home);
  EXPECT_EQ(Title(list_->CurrentRowid()), "Editor");
}

TEST_F(WindowLookupWindowsTest, PositionAndColumnLayoutAreKeptInPositionIni) {
  Open();
  list_->move(0, 0);
  list_->resize(640, 300);
  QHeaderView* header = list_->view().horizontalHeader();
  // moveSection takes visual positions and resizeSection takes a logical index. So Time moves to
  // the front, and the Title column, logical 0, becomes 333 wide.
  header->moveSection(2, 0);   // Time first
  header->resizeSection(0, 333);
  list_->close();
  // Running the deferred delete finishes off the closed list before the file is read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::string ini = PositionFile();
  EXPECT_NE(ini.find("[BrowseWindowLookup]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("XPosit=0\n"), std::string::npos) << ini;
  // The file keeps the original column order and the changed one under separate keys.
  EXPECT_NE(ini.find("SRCFOriginal?Browse:1=Title:"), std::string::npos) << ini;
  EXPECT_NE(ini.find("SRCF?Browse:1=Time:"), std::string::npos) << ini;
  EXPECT_NE(ini.find("|Title:333|"), std::string::npos) << ini;

  Open();
  EXPECT_EQ(list_->pos(), QPoint(0, 0));
  EXPECT_EQ(list_->size(), QSize(640, 300));
  QHeaderView* again = list_->view().horizontalHeader();
  // Reopened, visual position 0 again shows logical column 2, which is Time, and Title keeps its
  // width of 333.
  EXPECT_EQ(again->logicalIndex(0), 2);
  EXPECT_EQ(again->sectionSize(0), 333);
}

TEST_F(WindowLookupWindowsTest, APickerReturnsTheHighlightedRowAndCloses) {
  ListSpec spec = BrowseWindowLookupSpec(*store_, context_);
  // select_mode with no form builder turns the list into a picker, where Select replaces the add,
  // change and delete commands.
  spec.select_mode = true;
  spec.make_form = nullptr;   // a picker that only chooses
  list_ = new BrowseWindow(std::move(spec), context_);
  list_->show();
  EXPECT_EQ(list_->MenuText(), "&Select");
  ASSERT_NE(list_->findChild<QPushButton*>("Select"), nullptr);
  EXPECT_EQ(list_->findChild<QPushButton*>("Select")->text(), "&Select");
  EXPECT_EQ(list_->findChild<QPushButton*>("Insert"), nullptr);
  QSignalSpy chosen(list_.data(), &BrowseWindow::rowSelected);
  QTest::keyClick(&list_->view(), Qt::Key_Down);
  const std::int64_t mail = list_->CurrentRowid();
  // Return emits rowSelected with the highlighted rowid, then the picker closes itself.
  QTest::keyClick(&list_->view(), Qt::Key_Return);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toLongLong(), mail);
  EXPECT_EQ(Title(mail), "Mail");
  EXPECT_TRUE(QTest::qWaitFor([this] { return list_.isNull(); }, 2000));
  EXPECT_TRUE(list_.isNull());
}

TEST_F(WindowLookupWindowsTest, ComingBackToTheListShowsAnotherProcesssRows) {
  Open();
  {
    Table<W> theirs(*other_store_);
    theirs.rec.Title = "Browser";
    ASSERT_TRUE(theirs.Add().ok());
  }
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  // Reactivating the list after another window had focus refreshes it, which picks up the row the
  // other store added.
  list_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(list_));
  // Browser sorts ahead of Editor, so it becomes row 0.
  EXPECT_EQ(list_->model().data(list_->model().index(0, 0)).toString(), "Browser");
  EXPECT_EQ(Title(list_->CurrentRowid()), "Editor") << "the highlight stays on its row";
}

// Pictures of the pilot's windows for people to look at; kept out of the
// repository. Run with VTSK_SCREENSHOTS=folder.
TEST_F(WindowLookupWindowsTest, Screenshots) {
  const char* folder = std::getenv("VTSK_SCREENSHOTS");
  if (folder == nullptr) GTEST_SKIP() << "VTSK_SCREENSHOTS not set";
  Open();
  list_->resize(700, 300);
  EXPECT_TRUE(list_->grab().save(QString(folder) + "/BrowseWindowLookup.png"));
  // Opens the change form for the highlighted row so that the form can be pictured too.
  Trigger("ChangeAction");
  EXPECT_TRUE(list_->OpenForm()->grab().save(QString(folder) + "/UpdateWindowLookup.png"));
}

}  // namespace
}  // namespace vtsk
