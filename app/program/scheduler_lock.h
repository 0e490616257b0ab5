#pragma once

#include <string>
#include <string_view>

#include "platform/status.h"

namespace vtsk {

// The file beside the store whose lock says which process runs the
// scheduler of a data folder.
inline constexpr std::string_view kSchedulerLockFile = "VTSK.TPS-scheduler";

// One scheduler per data folder: an exclusive flock on VTSK.TPS-scheduler,
// held for as long as this object lives (the kernel frees it when the
// process ends, also on a crash). The holder writes its program name and
// process id into the file so that a refused process can say who runs the
// scheduler. Editing the data from other processes stays allowed; only the
// due scan, the advance warnings, the history expiry and the script queue
// belong to the holder.
//
// flock locks belong to the open file, so two SchedulerLocks in one process
// exclude each other as two processes do.
class SchedulerLock {
 public:
  // Opens (creating when missing) `folder`/VTSK.TPS-scheduler; takes nothing
  // yet. `program` names this process in the file ("vtsk run").
  SchedulerLock(const std::string& folder, std::string program);
  ~SchedulerLock();
  SchedulerLock(const SchedulerLock&) = delete;
  SchedulerLock& operator=(const SchedulerLock&) = delete;

  // Takes the lock when it is free; true while this object holds it. Never
  // waits. Cheap enough to retry on every tick.
  bool TryAcquire();
  bool held() const { return held_; }

  // Why the file could not be opened (the lock can then never be taken);
  // ok otherwise.
  const Status& open_status() const { return open_status_; }

  // Who holds the lock as the file says: "vtsk run (process 1234)", or
  // "another program" while the holder has not written its name yet.
  std::string Holder() const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string program_;
  int fd_ = -1;
  bool held_ = false;
  Status open_status_;
};

// "vtsk run (process 1234)" from the file's text "vtsk run 1234\n".
std::string DescribeLockHolder(std::string_view file_text);

}  // namespace vtsk
