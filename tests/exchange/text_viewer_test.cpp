/*
 * Exercises the text viewer window together with its find window, its print preview and the key
 * list it shows. The fixture opens a TextViewer over given lines with a FakeDialogs for message
 * boxes and a ReportPrinter. Helpers press buttons by object name, fill the Searching Text...
 * window like a user, and read the highlighted row of the Lines list. TearDown closes every
 * top-level window so no test sees another test's find window or preview.
 */
#include "exchange/ui/text_viewer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "exchange/ui/find_window.h"
#include "exchange/ui/report_printer.h"
#include "platform/fake/fake_dialogs.h"
#include "script/ui/view_script_keys.h"
#include "tests/exchange/window_test_support.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

using test_support::CloseAllWindows;
using test_support::FindTopLevel;

class TextViewerTest : public testing::Test {
 protected:
  void TearDown() override { CloseAllWindows(); }

  TextViewer* Open(std::vector<std::string> lines) {
    auto* viewer = new TextViewer("View Log", std::move(lines), dialogs_, printing_);
    viewer->setObjectName("Viewer");
    viewer->show();
    return viewer;
  }
  static void Click(QWidget* window, const char* name) {
    auto* button = window->findChild<QPushButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // Fills the open "Searching Text..." window as a user would and presses Find.
  static void Search(const char* what, bool whole_word, bool match_case, bool up) {
    // The find window is a separate top-level window, so it is looked up among the visible
    // top-level windows rather than as a child of the viewer.
    auto* find = FindTopLevel<FindWindow>("SearchingText");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->windowTitle(), "Searching Text...");
    auto* edit = find->findChild<QLineEdit*>("FindWhat");
    // Selecting everything first lets the typed text replace the previous search, which the find
    // window keeps.
    edit->selectAll();
    // keyClicks knows ASCII keys only; other characters come as key text.
    for (QChar c : QString::fromUtf8(what))
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // Check boxes are clicked on the box: they react only over box and caption.
    for (auto [name, want] : {std::pair{"WholeWord", whole_word}, std::pair{"MatchCase", match_case}}) {
      auto* box = find->findChild<QCheckBox*>(name);
      if (box->isChecked() != want)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
      EXPECT_EQ(box->isChecked(), want) << name;
    }
    find->findChild<QRadioButton*>(up ? "Up" : "Down")->setChecked(true);
    test_support::KeepPicture(find, "find_window");
    Click(find, "FindButton");
  }
  // Gives -1 when no row is highlighted, as QListWidget::currentRow does.
  static int Row(TextViewer* viewer) { return viewer->findChild<QListWidget*>("Lines")->currentRow(); }

  FakeDialogs dialogs_;
  // Declared before printing_, as dialogs_ is, because printing_ is built from both and members
  // are constructed in declaration order.
  QPrinter printer_;
  ReportPrinter printing_{printer_, dialogs_};
};

TEST_F(TextViewerTest, FindWholeWordThenFindNextWrapsAfterAsking) {
  TextViewer* viewer =
      Open({"Started", "Running the backup", "Running Run", "Exit", "Run now"});
  EXPECT_FALSE(viewer->isModal());
  Click(viewer, "Find");
  // Rows 1 and 2 both begin with Running, but only row 2 also holds Run standing alone.
  Search("run", /*whole_word=*/true, /*match_case=*/false, /*up=*/false);
  EXPECT_EQ(Row(viewer), 2);               // not line 1, where "Run" is only part of a word
  test_support::KeepPicture(viewer, "text_viewer_found");
  Click(viewer, "FindNext");
  EXPECT_EQ(Row(viewer), 4);
  dialogs_.replies = {kButtonYes};
  Click(viewer, "FindNext");               // past the end: asks, then goes on from the top
  // After Yes the search restarts at row 0, and the first whole-word match is row 2 again.
  EXPECT_EQ(Row(viewer), 2);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "End of File Error");
}

TEST_F(TextViewerTest, FindUpWithCaseAndCancelKeepsTheHighlight) {
  TextViewer* viewer = Open({"Error one", "error two", "Error three", "fine"});
  Click(viewer, "Find");
  Search("Error", false, /*match_case=*/true, /*up=*/true);   // nothing highlighted: from the end
  // Searching up from the end, "fine" does not match, so "Error three" at row 2 is the first hit.
  EXPECT_EQ(Row(viewer), 2);
  Click(viewer, "Find");
  auto* find = FindTopLevel<FindWindow>("SearchingText");
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->findChild<QLineEdit*>("FindWhat")->text(), "Error");   // the last search stays
  EXPECT_TRUE(find->findChild<QRadioButton*>("Up")->isChecked());
  // Cancel closes the find window without searching, so the highlight and the remembered search
  // stay as they were.
  Click(find, "Cancel");
  EXPECT_EQ(Row(viewer), 2);
  EXPECT_EQ(viewer->LastFind().what, "Error");
}

TEST_F(TextViewerTest, FindWhatKeepsTwentyCharacters) {
  TextViewer* viewer = Open({"x"});
  Click(viewer, "Find");
  Search("\xC3\xA9" "bcdefghijklmnopqrstuvwxyz", false, false, false);
  // The limit counts characters, not bytes: the leading escaped two-byte character plus nineteen
  // letters make twenty.
  EXPECT_EQ(viewer->LastFind().what, "\xC3\xA9" "bcdefghijklmnopqrst");
}

TEST_F(TextViewerTest, PrintOpensThePreviewOfTheLines) {
  TextViewer* viewer = Open({"first line", "second line"});
  Click(viewer, "Print");
  auto* preview = FindTopLevel<QPrintPreviewDialog>("ReportPreview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->windowTitle(), "View Log");
  // The preview is not modal, and opening it raises no message box.
  EXPECT_FALSE(preview->isModal());
  test_support::KeepPicture(preview, "report_preview");
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(TextViewerTest, PrintWithoutLinesSaysSo) {
  TextViewer* viewer = Open({});
  Click(viewer, "Print");
  // With no lines no preview opens, and the note for an empty preview is shown instead.
  EXPECT_EQ(FindTopLevel<QPrintPreviewDialog>("ReportPreview"), nullptr);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Nothing to Preview.");
}

TEST_F(TextViewerTest, KeyListIsWrittenWhenMissingAndShownInAFixedPitchFont) {
  test_support::TempFolder folder;
  TextViewer* viewer = ViewScriptKeys(folder.path(), dialogs_, printing_);
  ASSERT_NE(viewer, nullptr);
  // ViewScriptKeys writes KEYCODES.TXT into the folder when it is absent, then shows its contents.
  EXPECT_TRUE(std::filesystem::exists(folder / "KEYCODES.TXT"));
  EXPECT_EQ(viewer->windowTitle(), "List of Key Abbreviations");
  EXPECT_EQ(viewer->objectName(), "ViewScriptKeys");
  EXPECT_TRUE(viewer->isVisible());
  test_support::KeepPicture(viewer, "view_script_keys");
  auto* list = viewer->findChild<QListWidget*>("Lines");
  // The list uses the system fixed-pitch font so the columns of the key list line up.
  EXPECT_EQ(list->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
  EXPECT_FALSE(list->findItems("[Enter]", Qt::MatchStartsWith).isEmpty());
  for (const char* name : {"Print", "Find", "FindNext", "Close"})
    EXPECT_NE(viewer->findChild<QPushButton*>(name), nullptr) << name;
  EXPECT_EQ(viewer->findChild<QPushButton*>("Find")->text(), "&Find...");
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(TextViewerTest, KeyListThatCannotBeReadShowsWhy) {
  test_support::TempFolder folder;
  // An empty file gives the no-text note. A folder with the file's name fails to load and gives
  // the File Load Error box. Neither case returns a viewer.
  std::ofstream(folder / "KEYCODES.TXT").close();   // empty
  EXPECT_EQ(ViewScriptKeys(folder.path(), dialogs_, printing_), nullptr);
  std::filesystem::remove(folder / "KEYCODES.TXT");
  std::filesystem::create_directory(folder / "KEYCODES.TXT");   // not a readable file
  EXPECT_EQ(ViewScriptKeys(folder.path(), dialogs_, printing_), nullptr);
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0].text, "The file you've requested contains no text.");
  EXPECT_EQ(dialogs_.shown[1].caption, "File Load Error");
  EXPECT_EQ(dialogs_.shown[1].text.rfind("KEYCODES.TXT File Load Error.  Error: ", 0), 0u);
}

}  // namespace
}  // namespace vtsk
