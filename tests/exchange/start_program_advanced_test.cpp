/*
 * Drives the advanced options dialog for a Start Program step the way a user would. The fixture
 * builds a Scripting step whose DDEApplicationName holds the option code and whose TimeElapsed
 * holds the time-out, then opens the dialog. Whatever the save callback receives is kept in
 * saved_, so a test can tell OK (saved_ set) from closing without it (saved_ empty). Widgets are
 * found by object name.
 */
#include "script/ui/start_program_advanced.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <optional>

#include "tests/exchange/window_test_support.h"

namespace vtsk {
namespace {

class StartProgramAdvancedTest : public testing::Test {
 protected:
  void TearDown() override { test_support::CloseAllWindows(); }

  QDialog* Open(const char* code, int time_out) {
    Scripting item;
    item.Action = "Start Program";
    item.Command = "/usr/bin/rsync";
    item.DDEApplicationName = code;
    item.TimeElapsed = time_out;
    QDialog* dialog =
        ScriptingStartProgramAdvanced(item, nullptr, [this](const Scripting& s) { saved_ = s; });
    EXPECT_TRUE(dialog->isVisible());
    return dialog;
  }
  // Records a failure that names the widget when it is not found, so a renamed control shows up by
  // name in the test output.
  template <class W>
  static W* Child(QDialog* dialog, const char* name) {
    W* w = dialog->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  std::optional<Scripting> saved_;
};

TEST_F(StartProgramAdvancedTest, OpensFromTheCodeAndOkWritesTheNewOne) {
  QDialog* dialog = Open("0", 86400);   // never opened before: only a partial code
  auto* wait = Child<QCheckBox>(dialog, "WaitForProgramEnd");
  auto* time_out = Child<QSpinBox>(dialog, "TimeOut");
  EXPECT_FALSE(wait->isChecked());
  EXPECT_FALSE(time_out->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(dialog, "PriorityNormal")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(dialog, "WindowMode1")->isChecked());
  EXPECT_EQ(Child<QRadioButton>(dialog, "WindowMode1")->text(), "Start and give focus");
  test_support::KeepPicture(dialog, "start_program_advanced");

  // On the box itself: a check box reacts only over its box and caption.
  QTest::mouseClick(wait, Qt::LeftButton, {}, QPoint(6, wait->height() / 2));
  // Checking the wait box is what enables the time-out field.
  EXPECT_TRUE(time_out->isEnabled());
  // Selecting first makes the typed digits replace the old value instead of being added to it.
  time_out->selectAll();
  QTest::keyClicks(time_out, "600");
  QTest::mouseClick(Child<QRadioButton>(dialog, "PriorityHigh"), Qt::LeftButton);
  QTest::mouseClick(Child<QRadioButton>(dialog, "WindowMode7"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(dialog, "Ok"), Qt::LeftButton);

  ASSERT_TRUE(saved_);
  // The three changed choices come back as one new code string. The command path passes through
  // untouched.
  EXPECT_EQ(saved_->DDEApplicationName, "137");
  EXPECT_EQ(saved_->TimeElapsed, 600);
  EXPECT_EQ(saved_->Command, "/usr/bin/rsync");
}

TEST_F(StartProgramAdvancedTest, UnknownCharactersShowTheDefaults) {
  // The leading 1 checks the wait box and the time-out shows the stored 30. The unrecognized
  // characters leave priority and window mode at their defaults.
  QDialog* dialog = Open("1z9", 30);
  EXPECT_TRUE(Child<QCheckBox>(dialog, "WaitForProgramEnd")->isChecked());
  EXPECT_TRUE(Child<QSpinBox>(dialog, "TimeOut")->isEnabled());
  EXPECT_EQ(Child<QSpinBox>(dialog, "TimeOut")->value(), 30);
  EXPECT_TRUE(Child<QRadioButton>(dialog, "PriorityNormal")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(dialog, "WindowMode1")->isChecked());
}

TEST_F(StartProgramAdvancedTest, ClosingWithoutOkChangesNothing) {
  QDialog* dialog = Open("132", 86400);
  QTest::mouseClick(Child<QRadioButton>(dialog, "PriorityLow"), Qt::LeftButton);
  // Escape closes the dialog without calling the save callback, even though a choice was changed
  // first.
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_FALSE(saved_);
}

}  // namespace
}  // namespace vtsk
