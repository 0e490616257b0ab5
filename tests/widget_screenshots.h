#pragma once

#include <stdlib.h>

#include <string>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace vtsk::test_support {

// With VTSK_SCREENSHOT_DIR set, saves a picture of every visible top-level
// window there, named after the test and the window, for people to look
// at. Call before closing the windows.
inline void SaveScreenshots() {
  const char* folder = getenv("VTSK_SCREENSHOT_DIR");
  if (folder == nullptr || *folder == '\0') return;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  QString base = QString::fromStdString(std::string(test->test_suite_name()) + "." + test->name());
  base.replace(QLatin1Char('/'), QLatin1Char('_'));
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    w->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                       .arg(QString::fromLocal8Bit(folder), base, w->objectName())
                       .arg(n++));
  }
}

}  // namespace vtsk::test_support
