#pragma once

#include <QObject>

class QSocketNotifier;

namespace vtsk {

// Blocks SIGTERM, SIGINT and SIGHUP in the calling thread. Call it first
// in main(), before Qt starts any thread: threads inherit the mask, and a
// thread that did not block them would take the signal and die of it.
bool BlockStopSignals();

// SIGTERM, SIGINT and SIGHUP as a Qt signal: they are blocked and read from
// a signalfd watched by the event loop, so the frame closes through its
// ordinary close path. stopRequested is emitted once; later signals are
// read and dropped.
class StopSignals final : public QObject {
  Q_OBJECT

 public:
  explicit StopSignals(QObject* parent = nullptr);
  ~StopSignals() override;
  bool ok() const { return fd_ >= 0; }

 signals:
  void stopRequested(int signal_number);

 private:
  void Read();

  int fd_ = -1;
  bool emitted_ = false;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vtsk
