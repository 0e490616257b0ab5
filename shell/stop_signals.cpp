/*
 * Turns SIGTERM, SIGINT and SIGHUP into the Qt signal stopRequested. The constructor blocks them,
 * opens a non-blocking signalfd for them and lets a QSocketNotifier call Read from the event loop.
 * If either step fails, fd_ stays negative and ok() reports false.
 */
#include "shell/stop_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace vtsk {

namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

bool BlockStopSignals() {
  const sigset_t set = StopSet();
  return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
  if (!BlockStopSignals()) return;
  const sigset_t set = StopSet();
  fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd_ < 0) return;
  notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
}

StopSignals::~StopSignals() {
  if (fd_ >= 0) close(fd_);
}

void StopSignals::Read() {
  signalfd_siginfo info{};
  // Reads until read comes up short, which is EAGAIN on the non-blocking fd, so one wake-up
  // empties every queued signal.
  while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    if (emitted_) continue;
    emitted_ = true;
    emit stopRequested(static_cast<int>(info.ssi_signo));
  }
}

}  // namespace vtsk
