/*
 * Adds a one-time copy of a chosen task, due a chosen interval from now, together with the task's
 * scripting rows renumbered to the copy's new task number. QuickStartMenu and QuickStartInterval
 * turn kQuickStartChoices into menu captions and map a picked item back to its interval.
 * QuickStartCopy builds the copy's row, and QuickStart stores the row and its script in one
 * transaction.
 */
#include "engine/quick_start.h"

#include <vector>

#include "engine/new_task_row.h"
#include "engine/one_transaction.h"
#include "store/scripting.h"
#include "store/table.h"

namespace vtsk {
namespace {

// One second more than the chosen interval, so that "5 minutes" is never
// reached a moment early.
constexpr Time kQuickStartMargin = 100;

// Walks the scripting rows from task_id in key order and stops at the first row with another ID or
// at the table's end. A task without a script gives no items and success.
Status ReadScript(Database& db, std::int32_t task_id, std::vector<Scripting>* items) {
  Table<Scripting> scripting(db);
  scripting.Clear();
  scripting.rec.ID = task_id;
  scripting.SetAt(Scripting::KeyID);
  for (;;) {
    Status s = scripting.Next();
    if (s.code() == ErrorCode::kNoMoreRows) return {};
    if (!s.ok()) return s;
    if (scripting.rec.ID != task_id) return {};
    items->push_back(scripting.rec);
  }
}

// The script is read before the copy is added. Every add here joins the transaction opened by
// QuickStart, so any failure rolls back the copy and all its script rows together.
Status AddCopy(Database& db, const Schedule& selected, Moment now, Time interval,
               std::int32_t* id) {
  std::vector<Scripting> items;
  if (Status s = ReadScript(db, selected.ID, &items); !s.ok()) return s;
  Table<Schedule> schedule(db);
  schedule.rec = QuickStartCopy(selected, now, interval);
  if (Status s = AddAsNewTask(schedule, db); !s.ok()) return s;
  *id = schedule.rec.ID;
  Table<Scripting> scripting(db);
  for (Scripting& item : items) {
    scripting.rec = item;
    scripting.rec.ID = *id;
    if (Status s = scripting.Add(); !s.ok()) return s;
  }
  return {};
}

}  // namespace

// Captions joined by "|", then a separator "-" and "Cancel", e.g. "A|B|-|Cancel".
std::string QuickStartMenu() {
  std::string menu;
  for (const QuickStartChoice& choice : kQuickStartChoices) {
    menu += choice.caption;
    menu += '|';
  }
  return menu + "-|Cancel";
}

// Items count from 1. Zero, negatives, and items past the choices (the separator and Cancel) give
// nullopt.
std::optional<Time> QuickStartInterval(int item) {
  if (item < 1 || item > static_cast<int>(kQuickStartChoices.size())) return std::nullopt;
  return kQuickStartChoices[item - 1].interval;
}

Schedule QuickStartCopy(const Schedule& selected, Moment now, Time interval) {
  Schedule copy = selected;
  const Moment due = NormalizeMoment(now.date, now.time + interval + kQuickStartMargin);
  copy.Date = due.date;
  copy.Time = due.time;
  copy.ScheduleType = "Once";
  copy.AdvanceWarnDate = 0;
  copy.AdvanceWarnTime = 0;
  copy.AdvanceWarned = false;
  copy.SkipNextTime = false;
  copy.ExceptionLink = 0;
  copy.Disabled = false;
  copy.Completed = false;
  copy.Skipped = false;
  return copy;
}

// `id` may be null, and it is written only on success.
Status QuickStart(Database& db, const Schedule& selected, const Clock& clock, Time interval,
                  std::int32_t* id) {
  const Moment now = CurrentMoment(clock);
  std::int32_t new_id = 0;
  Status s = InOneTransaction(db, [&] { return AddCopy(db, selected, now, interval, &new_id); });
  if (!s.ok()) return s;
  if (id != nullptr) *id = new_id;
  return {};
}

}  // namespace vtsk
