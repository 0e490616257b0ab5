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
// it. After the questions it first stores the handled occurrence (the task
// moved to its next occurrence with its exceptions applied, or a finished
// "Once" task removed, and a history copy), all in one transaction, and runs
// the task only when that was committed. At most one task is
// handled per tick, so tasks due at one moment run on consecutive ticks.
// Also keeps the frame's caption, status zone 2 and tray tip on the next task.
class DueScan {
 public:
  DueScan(Table<Schedule>& schedule, Table<Holidays>& holidays, Database& db,
          const EngineSeams& seams, const EngineOptions& options);

  // Store errors are returned for the caller's log; none is shown. A
  // question closed without an answer (kButtonNone: the program is stopping)
  // leaves the task as stored, still due. A task whose claim failed is not run; it stays as stored and is met again on
  // the next tick. Does nothing while the connection is inside a transaction.
  Status Tick();

 private:
  void ShowNextTask(const Schedule& task);
  Status HandleDueTask();
  // Stores the handled occurrence in one transaction: the rescheduled (or
  // removed) task, its last-run fields, its exceptions' shifted copy and the
  // history copy. A finished "Once" task whose script must still be queued
  // is switched off instead of removed; `finished_row` then names its row.
  Status Claim(const HandledOccurrence& occurrence, bool keep_script, std::int64_t* finished_row);
  // Moves `task` to its next occurrence (Completed when it has none) and its
  // warning along with it; returns whether the warning was made relative.
  bool Advance(Schedule& task, const HandledOccurrence& occurrence);
  Status StoreHandled(bool relative, bool keep_script, std::int64_t* finished_row);
  bool QueuesScript(const Schedule& task);
  Status RemoveFinishedTask(std::int64_t row, std::int32_t id);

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
