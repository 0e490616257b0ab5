#include "engine/scheduler.h"

namespace vtsk {

Scheduler::Scheduler(Database& db, const EngineSeams& seams, const EngineOptions& options)
    : seams_(seams),
      schedule_(db),
      holidays_(db),
      due_scan_(schedule_, holidays_, db, seams, options),
      history_expiry_(schedule_, seams, options) {}

Status Scheduler::Tick() {
  Status first = RunDueScan();
  if (Status s = RunAdvanceWarningScan(); first.ok()) first = s;
  RunHistoryExpiry();
  return first;
}

}  // namespace vtsk
