/*
 * Runs the caller's batch function once per timer tick until it reports done or a cancel is seen,
 * showing the percent in a fixed-size dialog. The Cancel button, Escape (through reject) and the
 * close box only set cancel_asked_. The next tick that finds no batch running turns that into
 * Stop(false), which emits runFinished once and closes. The delete-on-close attribute then deletes
 * the window.
 */
#include "shell/form/progress_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace vtsk {

ProgressWindow::ProgressWindow(const QString& action, std::function<ProgressBatch()> batch,
                               QWidget* parent, int interval_ms)
    : QDialog(parent), batch_(std::move(batch)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("Progress");
  setWindowTitle("Progress...");
  auto* layout = new QVBoxLayout(this);
  auto* action_label = new QLabel(action, this);
  action_label->setObjectName("Action");
  percent_ = new QLabel(PercentText(0), this);
  percent_->setObjectName("Percent");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("Cancel");
  layout->addWidget(action_label);
  layout->addWidget(percent_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel_asked_ = true; });
  timer_ = startTimer(interval_ms);
}

QString ProgressWindow::PercentText(int percent) {
  // The value is clamped, then padded with spaces to width 3: 7 gives "  7% Completed" and 140
  // gives "100% Completed".
  return QString("%1% Completed").arg(std::clamp(percent, 0, 100), 3);
}

void ProgressWindow::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_ || finished_ || running_batch_) return;
  if (cancel_asked_) {
    Stop(false);
    return;
  }
  // A batch may show a box (a write error); its loop delivers further timer
  // events, which must not start another batch meanwhile.
  running_batch_ = true;
  // The batch may delete this window, for example through its parent while a box's loop runs, and
  // after that no member may be touched.
  const QPointer<ProgressWindow> self(this);
  const ProgressBatch result = batch_();
  if (!self) return;
  running_batch_ = false;
  // shown_percent_ starts at 0, so a batch that reports 0 leaves the first text as it is.
  if (result.percent != shown_percent_) {
    shown_percent_ = result.percent;
    percent_->setText(PercentText(result.percent));
  }
  if (result.done) {
    percent_->setText("Process Completed");
    Stop(true);
  }
}

void ProgressWindow::Stop(bool completed) {
  // finished_ lets runFinished fire at most once, and lets the close() that follows get past
  // closeEvent.
  if (finished_) return;
  finished_ = true;
  killTimer(timer_);
  emit runFinished(completed);
  close();
}

void ProgressWindow::reject() {
  if (finished_) {
    QDialog::reject();
  } else {
    cancel_asked_ = true;   // Escape: stop after the batch running now
  }
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
  if (finished_) {
    QDialog::closeEvent(event);
    return;
  }
  // The close box cancels like the button: the batch running now ends first.
  cancel_asked_ = true;
  event->ignore();
}

}  // namespace vtsk
