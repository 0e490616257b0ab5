/*
 * Tests for QtFileDialogs. Open and Save return at once and show a QFileDialog named "FileDialog"
 * that starts in the requested folder. When it closes, they call the callback exactly once, with
 * the chosen path or with nullopt on cancel. Filters come from ParseFileFilters as label and
 * pattern pairs, shown as "Label (patterns)", with "*.*" shown as "*". An entry marked as
 * executables adds QDir::Executable to the dialog's filter only while that entry is selected.
 * Changing folders in the dialog leaves the process's current folder unchanged.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <fstream>

#include "tests/exchange/window_test_support.h"
#include "tests/temp_folder.h"

namespace vtsk {
namespace {

using test_support::FindTopLevel;

class QtFileDialogsTest : public testing::Test {
 protected:
  void TearDown() override { test_support::CloseAllWindows(); }

  FileDialogRequest Request() {
    FileDialogRequest request;
    request.title = "Choose File to Import";
    request.filters = ParseFileFilters("Export File|*.vts|Text|*.txt|All|*.*");
    request.start_folder = folder_.path();
    return request;
  }

  test_support::TempFolder folder_;
  QtFileDialogs dialogs_;
};

TEST_F(QtFileDialogsTest, OpenAnswersTheTypedFileAndLeavesTheCurrentFolder) {
  // The file must exist, since an open dialog accepts only existing files.
  std::ofstream(folder_ / "script.vts") << "\"Wait\",\"5\",\"\",\"And\",\"\",\"\"\r\n";
  const QString current = QDir::currentPath();
  std::optional<std::string> answer;
  int answers = 0;
  dialogs_.Open(Request(), [&](std::optional<std::string> path) {
    answer = std::move(path);
    ++answers;
  });
  // A count of zero here shows that Open does not block until the user answers.
  EXPECT_EQ(answers, 0);   // returns at once; the answer comes when the dialog closes
  auto* dialog = FindTopLevel<QFileDialog>("FileDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Choose File to Import");
  EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(folder_.path()));
  EXPECT_EQ(dialog->nameFilters(),
            (QStringList{"Export File (*.vts)", "Text (*.txt)", "All (*)"}));
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "script.vts");
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 2000));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answer, folder_ / "script.vts");
  EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(QtFileDialogsTest, CancelAnswersNothingOnce) {
  int answers = 0;
  std::optional<std::string> answer = "unset";
  FileDialogRequest request = Request();
  request.title = "Export to File";
  dialogs_.Save(request, /*confirm_overwrite=*/false, [&](std::optional<std::string> path) {
    answer = std::move(path);
    ++answers;
  });
  auto* dialog = FindTopLevel<QFileDialog>("FileDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  QTest::keyClick(dialog, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 2000));
  // The extra short wait lets any further queued events run, so a second callback would be
  // counted.
  QTest::qWait(20);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answer, std::nullopt);
}

TEST_F(QtFileDialogsTest, ExecutablesEntryShowsRunnableFilesOnly) {
  FileDialogRequest request = Request();
  // Each entry is a label, its patterns and whether it shows only runnable files. Both use "*", so
  // only the flag tells them apart.
  request.filters = {{"All Files", {"*"}, false}, {"Executables", {"*"}, true}};
  dialogs_.Open(request, [](std::optional<std::string>) {});
  auto* dialog = FindTopLevel<QFileDialog>("FileDialog");
  ASSERT_NE(dialog, nullptr);
  // The first entry is selected at the start, so the executable filter is off.
  EXPECT_FALSE(dialog->filter() & QDir::Executable);
  auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  types->setFocus();
  QTest::keyClick(types, Qt::Key_Down);
  EXPECT_EQ(types->currentText(), "Executables (*)");
  EXPECT_TRUE(dialog->filter() & QDir::Executable);
}

}  // namespace
}  // namespace vtsk
