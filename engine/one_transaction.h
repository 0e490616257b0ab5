#pragma once

#include "platform/status.h"
#include "store/database.h"

namespace vtsk {

// How long a command waits for another process's write lock.
inline constexpr int kCommandLockSeconds = 2;

// Runs `work` (a callable returning Status) in one transaction: committed
// when the work succeeds, rolled back when the work or the commit fails, so
// that no transaction is ever left open. Inside a caller's transaction the
// work simply joins it and the caller decides.
template <class Work>
Status InOneTransaction(Database& db, Work&& work) {
  if (db.InTransaction()) return work();
  if (Status s = db.Begin(kCommandLockSeconds); !s.ok()) return s;
  Status s = work();
  if (s.ok()) s = db.Commit();
  if (!s.ok() && db.InTransaction()) db.Rollback();
  return s;
}

}  // namespace vtsk
