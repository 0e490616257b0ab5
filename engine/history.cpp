#include "engine/history.h"

#include <cstdint>
#include <string>

#include "engine/engine_text.h"
#include "engine/new_task_row.h"

namespace vtsk {

Status AddHistoryCopy(Table<Schedule>& schedule, Database& db,
                      const HandledOccurrence& occurrence, bool task_skipped) {
  Schedule& copy = schedule.rec;
  copy.Completed = true;
  copy.Disabled = true;
  copy.Date = occurrence.date;
  copy.Time = occurrence.time;
  copy.AdvanceWarnDate = occurrence.warn_date;
  copy.AdvanceWarnTime = occurrence.warn_time;
  copy.AdvanceWarned = true;
  if (task_skipped) {
    copy.Description =
        engine_text::CutChars("(Skipped) " + copy.Description, Schedule::kDescriptionWidth);
  }
  return AddAsNewTask(schedule, db);
}

void HistoryExpiry::Tick() {
  if (options_.HistoryExpires <= 0) return;   // a negative count would remove everything
  const Date today = seams_.clock.Today();
  if (last_check_ == today) return;
  last_check_ = today;
  RemoveExpired(today);
  seams_.log.LogEvent("Checked for tasks needing removal", "History");
  seams_.refresh.Notify();
}

void HistoryExpiry::RemoveExpired(Date today) {
  auto report = [this](const Status& s) {
    seams_.dialogs.Show({s.text() + " error while removing history", "Cannot Remove History",
                         DialogIcon::kNone, kButtonOk, kButtonOk});
  };
  schedule_.Clear();
  schedule_.rec.Disabled = true;
  schedule_.SetAt(Schedule::KeyDateEnabled);
  for (;;) {
    if (Status s = schedule_.Next(); !s.ok()) {
      if (s.code() != ErrorCode::kNoMoreRows) report(s);
      return;
    }
    const Schedule& row = schedule_.rec;
    // Disabled rows come in date order, so the first one young enough to keep
    // ends the pass: every later one is younger still.
    // Compared in 64 bits: any HistoryExpires, however large, keeps them all.
    if (std::int64_t{row.Date} + options_.HistoryExpires > today) return;
    if (!row.Completed && !options_.RemoveUncompleted) continue;
    if (Status s = schedule_.Delete(); !s.ok()) report(s);
  }
}

}  // namespace vtsk
