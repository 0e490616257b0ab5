/*
 * Tests the progress window, which calls its batch function repeatedly, emits runFinished with
 * whether the run completed, and deletes itself afterwards. PercentText pads the percentage to
 * three characters and caps it at 100.
 */
#include "shell/form/progress_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace vtsk {
namespace {

TEST(ProgressWindow, RunsBatchesOnTimerEventsAndEndsCompleted) {
  int done = 0;
  // ProgressBatch pairs a done flag with a progress value. Each call here adds 25, so the fourth
  // call reaches 100 and reports done.
  auto* window = new ProgressWindow("Exporting Records", [&done] {
    done += 25;
    return ProgressBatch{done >= 100, done};
  });
  // The QPointer turns null once the window deletes itself, which the last check waits for.
  QPointer<ProgressWindow> alive(window);
  EXPECT_EQ(window->windowTitle(), "Progress...");
  EXPECT_EQ(window->findChild<QLabel*>("Percent")->text(), "  0% Completed");
  QSignalSpy finished(window, &ProgressWindow::runFinished);
  window->show();
  // qWaitFor spins the event loop, and that is what lets the window's batches run after show().
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  EXPECT_EQ(done, 100);
  EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000)) << "deletes itself";
}

TEST(ProgressWindow, CancelStopsAfterTheCurrentBatch) {
  int batches = 0;
  auto* window = new ProgressWindow("Importing", [&batches] {
    ++batches;
    // This batch never reports done, so only Cancel can end the run.
    return ProgressBatch{false, std::min(batches, 100)};
  });
  QSignalSpy finished(window, &ProgressWindow::runFinished);
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return batches >= 2; }, 5000));
  QTest::mouseClick(window->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
  EXPECT_FALSE(finished.at(0).at(0).toBool());
  const int stopped_at = batches;
  // Waiting 50 ms after runFinished(false) shows that no further batch ran.
  QTest::qWait(50);
  EXPECT_EQ(batches, stopped_at);
}

TEST(ProgressWindow, PercentTextIsThreeCharactersWide) {
  EXPECT_EQ(ProgressWindow::PercentText(5), "  5% Completed");
  EXPECT_EQ(ProgressWindow::PercentText(100), "100% Completed");
  // Values above 100 are capped, so 250 shows as 100.
  EXPECT_EQ(ProgressWindow::PercentText(250), "100% Completed");
}

}  // namespace
}  // namespace vtsk
