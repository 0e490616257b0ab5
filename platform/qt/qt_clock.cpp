/*
 * Implements Pause by waiting in a nested event loop that a single-shot timer ends.
 */
#include "platform/qt/qt_clock.h"

#include <QEventLoop>
#include <QTimer>

namespace vtsk {

void QtClock::Pause(int hundredths) {
  if (hundredths <= 0) return;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Hundredths times 10 gives milliseconds: 150 waits 1500 ms.
  timer.start(hundredths * 10);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace vtsk
