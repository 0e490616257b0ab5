#pragma once

#include "engine/engine_options.h"
#include "engine/engine_seams.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk {

class Database;

// A task's moment and warning moment as they were before it was rescheduled.
struct HandledOccurrence {
  Date date = 0;
  Time time = 0;
  Date warn_date = 0;
  Time warn_time = 0;
};

// Adds the task in `schedule.rec` (as rescheduling left it) as a history copy
// of `occurrence`: disabled, completed, dated at the occurrence, with a new
// task number. A skipped occurrence's copy is titled "(Skipped) " + title.
// The copy is stored as already warned: its warning moment lies in the past
// and belongs to an occurrence that has happened. The buffer holds the copy
// afterwards.
Status AddHistoryCopy(Table<Schedule>& schedule, Database& db,
                      const HandledOccurrence& occurrence, bool task_skipped);

// Once per calendar day removes the history copies (and, with
// RemoveUncompleted, the other disabled tasks) dated HistoryExpires days ago
// or earlier, logs "History" and tells the schedule windows to refresh.
// HistoryExpires 0 switches it off.
class HistoryExpiry {
 public:
  HistoryExpiry(Table<Schedule>& schedule, const EngineSeams& seams,
                const EngineOptions& options)
      : schedule_(schedule), seams_(seams), options_(options) {}

  void Tick();

 private:
  void RemoveExpired(Date today);

  Table<Schedule>& schedule_;
  EngineSeams seams_;
  const EngineOptions& options_;
  Date last_check_ = 0;   // 0 until the first check after start-up
};

}  // namespace vtsk
