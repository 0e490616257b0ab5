/*
 * Tests for PrintCurrentScript, which reads a task's Scripting rows and opens a non-modal print
 * preview titled with the task's description, then returns it. When there are no rows it shows a
 * note and returns null. A failed read shows a retrieval error and also returns null.
 * ReportPrinter::Setup opens a print dialog on the program's shared QPrinter. Each test gets its
 * own in-memory store, and TearDown closes every window so that FindTopLevel in a later test
 * cannot find a leftover dialog.
 */
#include "script/ui/print_current_script.h"

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

#include "exchange/ui/report_printer.h"
#include "platform/fake/fake_dialogs.h"
#include "store/store.h"
#include "store/table.h"
#include "tests/exchange/window_test_support.h"

namespace vtsk {
namespace {

using test_support::FindTopLevel;

class PrintCurrentScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = Store::Create("", /*in_memory=*/true);
    ASSERT_TRUE(store_);
  }
  void TearDown() override { test_support::CloseAllWindows(); }

  std::unique_ptr<Store> store_;
  FakeDialogs dialogs_;
  QPrinter printer_;
  // Declared after printer_ and dialogs_, which it refers to. Members are built in declaration
  // order, so both already exist when it is constructed.
  ReportPrinter printing_{printer_, dialogs_};
};

TEST_F(PrintCurrentScriptTest, PreviewShowsTheTasksScriptWithoutBlocking) {
  Table<Scripting> rows(store_->Main());
  rows.rec.ID = 4;
  rows.rec.Sequence = 1;
  rows.rec.Action = "Close Program";
  ASSERT_TRUE(rows.Add().ok());
  QPrintPreviewDialog* preview =
      PrintCurrentScript(store_->Main(), 4, "Close the mail program", printing_, dialogs_);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(FindTopLevel<QPrintPreviewDialog>("ReportPreview"), preview);
  EXPECT_EQ(preview->windowTitle(), "Close the mail program");
  EXPECT_FALSE(preview->isModal());
  auto* pages = preview->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(pages, nullptr);
  // The preview draws its pages after it opens, so the test waits up to 2000 ms for the first page
  // before counting.
  ASSERT_TRUE(QTest::qWaitFor([&] { return pages->pageCount() > 0; }, 2000));
  EXPECT_EQ(pages->pageCount(), 1);
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(PrintCurrentScriptTest, EmptyScriptSaysNothingToPreview) {
  EXPECT_EQ(PrintCurrentScript(store_->Main(), 4, "No script", printing_, dialogs_), nullptr);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Nothing to Preview.");
  EXPECT_EQ(dialogs_.shown[0].caption, "NOTE...");
}

TEST_F(PrintCurrentScriptTest, FailedReadShowsTheRetrievalError) {
  // Dropping the table makes the read fail, which is the retrieval-error path.
  ASSERT_TRUE(store_->Main().Exec("DROP TABLE \"Scripting\"").ok());
  EXPECT_EQ(PrintCurrentScript(store_->Main(), 4, "Broken", printing_, dialogs_), nullptr);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Record Retrieval Error");
  EXPECT_NE(dialogs_.shown[0].text.find("record from the Scripting file."), std::string::npos);
}

TEST_F(PrintCurrentScriptTest, PrintSetupWorksOnTheProgramsPrinter) {
  printer_.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog* setup = printing_.Setup();
  ASSERT_NE(setup, nullptr);
  EXPECT_TRUE(setup->isVisible());
  EXPECT_EQ(setup->printer(), &printer_);
  // Escape cancels the setup dialog, so the landscape orientation chosen beforehand must remain.
  QTest::keyClick(setup, Qt::Key_Escape);
  EXPECT_EQ(printer_.pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace vtsk
