#pragma once

#include "engine/advance_warning.h"
#include "engine/due_scan.h"
#include "engine/engine_options.h"
#include "engine/engine_seams.h"
#include "engine/history.h"
#include "store/holidays.h"
#include "store/schedule.h"
#include "store/database.h"
#include "store/table.h"

namespace vtsk {

class Database;

// The engine's share of the frame's timer tick, over its own handles on the
// Schedule and Holidays tables (its own record buffers). The frame calls
// Tick() while the scheduler is active; the clipboard check and the script
// runner's step are the frame's own.
// REQUIRES: the Schedule, Holidays, Scripting and Link tables exist in `db`
// (OpenTable), and `db` outlives the Scheduler.
class Scheduler {
 public:
  Scheduler(Database& db, const EngineSeams& seams, const EngineOptions& options);

  // DueScan, then AdvanceWarningScan, then HistoryExpiry. Returns the first
  // store error met (nothing of it is shown; every step still runs).
  // While the connection is inside a transaction (an operation showing a box
  // with one open) it does nothing at all: what it wrote would be undone
  // with that transaction after the task had run. The next tick runs.
  Status Tick();

  Status RunDueScan() { return due_scan_.Tick(); }
  Status RunAdvanceWarningScan() {
    return db_.InTransaction() ? Status() : AdvanceWarningScan(schedule_, seams_);
  }
  // What the scheduler runs with, for the windows that run a task at once.
  const EngineSeams& seams() const { return seams_; }

  void RunHistoryExpiry() {
    if (!db_.InTransaction()) history_expiry_.Tick();
  }

 private:
  Database& db_;
  EngineSeams seams_;
  Table<Schedule> schedule_;
  Table<Holidays> holidays_;
  DueScan due_scan_;
  HistoryExpiry history_expiry_;
};

}  // namespace vtsk
