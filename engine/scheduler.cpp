/*
 * Builds the engine's scans over its own table handles and runs them in order on each tick.
 */
#include "engine/scheduler.h"

namespace vtsk {

Scheduler::Scheduler(Database& db, const EngineSeams& seams, const EngineOptions& options)
    : db_(db),
      seams_(seams),
      schedule_(db),
      holidays_(db),
      due_scan_(schedule_, holidays_, db, seams, options),
      history_expiry_(schedule_, seams, options) {}

Status Scheduler::Tick() {
  if (db_.InTransaction()) return {};
  Status first = RunDueScan();
  // The advance-warning error replaces `first` only while `first` is ok, so the earliest failure
  // wins.
  if (Status s = RunAdvanceWarningScan(); first.ok()) first = s;
  RunHistoryExpiry();
  return first;
}

}  // namespace vtsk
