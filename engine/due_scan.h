#pragma once

#include <optional>
#include <string>

#include "engine/engine_options.h"
#include "engine/engine_seams.h"
#include "engine/exceptions.h"
#include "engine/fixed_pictures.h"
#include "engine/history.h"
#include "store/holidays.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk {

class Database;

// The due scan: on each tick reads the enabled task that comes first in
// date and time order (one index seek) and, when its moment has come, handles
// it: passes it over, skips it when late or when the user says No, or runs
// it; then moves it to its next occurrence (or deletes a finished "Once"
// task), applies its exceptions and keeps a history copy. At most one task is
// handled per tick, so tasks due at one moment run on consecutive ticks.
// Also keeps the frame's caption, status zone 2 and tray tip on the next task.
class DueScan {
 public:
  DueScan(Table<Schedule>& schedule, Table<Holidays>& holidays, Database& db,
          const EngineSeams& seams, const EngineOptions& options);

  // Store errors are returned for the caller's log; none is shown. A task
  // whose write failed stays as stored and is met again on the next tick.
  Status Tick();

 private:
  void ShowNextTask(const Schedule& task);
  Status HandleDueTask();
  bool Ask(const Schedule& task, const char* question, const char* caption);
  Status Reschedule(const HandledOccurrence& occurrence);

  Table<Schedule>& schedule_;
  Table<Holidays>& holidays_;
  Database& db_;
  EngineSeams seams_;
  const EngineOptions& options_;
  const FixedPictures pictures_;
  struct CaptionOf {
    bool minimised;
    Date date;
    Time time;
    std::string description;
    std::string title;
  };
  std::optional<CaptionOf> caption_for_;   // what caption_ was built for
  std::string caption_;
  bool task_skipped_ = false;
};

}  // namespace vtsk
