#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace vtsk {

// One batch of a long run: whether the run is over, and how far it got.
struct ProgressBatch {
  bool done = false;
  int percent = 0;   // 0..100
};

// "Progress...": runs work in batches, one batch per timer event, so the
// program's other windows and the scheduler's tick go on between batches (no
// loop of its own). Shows the percentage as "NNN% Completed" when it changes;
// "Cancel" stops after the current batch. At the end shows "Process
// Completed" and closes; it deletes itself when closed.
class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  // `batch` is called until it says done or the user cancels.
  ProgressWindow(const QString& action, std::function<ProgressBatch()> batch,
                 QWidget* parent = nullptr, int interval_ms = 10);

  // The percentage line for `percent`: three characters wide.
  static QString PercentText(int percent);

 signals:
  void runFinished(bool completed);

 protected:
  void timerEvent(QTimerEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Stop(bool completed);

  std::function<ProgressBatch()> batch_;
  QLabel* percent_ = nullptr;
  QPushButton* cancel_ = nullptr;
  int timer_ = 0;
  int shown_percent_ = 0;
  bool cancel_asked_ = false;
  bool running_batch_ = false;
  bool finished_ = false;
};

}  // namespace vtsk
