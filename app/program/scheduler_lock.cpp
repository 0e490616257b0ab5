/*
 * Keeps the one-scheduler-per-folder lock as an flock on a file opened once in the constructor.
 * TryAcquire writes the program name and pid into that file, Holder opens it again to read the
 * text back, and DescribeLockHolder turns the text into a phrase for messages.
 */
#include "app/program/scheduler_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vtsk {

// An empty folder means the current folder. A failed open is kept in open_status_ and leaves fd_
// at -1, so TryAcquire then always returns false.
SchedulerLock::SchedulerLock(const std::string& folder, std::string program)
    : path_((folder.empty() ? std::string(".") : folder) + "/" + std::string(kSchedulerLockFile)),
      program_(std::move(program)) {
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    open_status_ = Status::Error(ErrorCode::kOther,
                                 "cannot open " + path_ + ": " + std::strerror(errno), errno);
  }
}

SchedulerLock::~SchedulerLock() {
  if (fd_ >= 0) close(fd_);   // frees the lock
}

bool SchedulerLock::TryAcquire() {
  if (held_) return true;
  if (fd_ < 0) return false;
  // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
  held_ = true;
  const std::string text = program_ + " " + std::to_string(getpid()) + "\n";
  // Truncating first keeps a longer line from an earlier holder from leaving bytes behind the new
  // one.
  if (ftruncate(fd_, 0) == 0) {
    // The name is only for messages: a failed write changes nothing else.
    [[maybe_unused]] const ssize_t n = pwrite(fd_, text.data(), text.size(), 0);
  }
  return true;
}

std::string SchedulerLock::Holder() const {
  std::string text;
  // Reads through its own descriptor and leaves fd_ alone; a file that cannot be read counts as
  // empty text.
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buffer[512];
    // At most 512 bytes are read; longer text is cut off.
    const ssize_t n = pread(fd, buffer, sizeof buffer, 0);
    if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
    close(fd);
  }
  return DescribeLockHolder(text);
}

// Only the first line counts, and its last blank splits the name from the pid: "vtsk run 1234"
// gives "vtsk run (process 1234)". No blank, a blank at position 0, or a pid with any non-digit
// gives "another program".
std::string DescribeLockHolder(std::string_view text) {
  const auto end = text.find('\n');
  if (end != std::string_view::npos) text = text.substr(0, end);
  const auto blank = text.rfind(' ');
  if (blank == std::string_view::npos || blank == 0) return "another program";
  const std::string_view pid = text.substr(blank + 1);
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string_view::npos) {
    return "another program";
  }
  return std::string(text.substr(0, blank)) + " (process " + std::string(pid) + ")";
}

}  // namespace vtsk
