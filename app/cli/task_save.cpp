#include "app/cli/task_save.h"

#include "app/cli/task_lookup.h"
#include "engine/exceptions.h"
#include "store/categories.h"
#include "store/holidays.h"
#include "store/table.h"
#include "store/task_numbers.h"

namespace vtsk::cli {
namespace {

CliResult AddCategoryIfMissing(Store& store, const std::string& name) {
  if (name.empty()) return CliResult::Ok();
  Table<Categories> categories(store);
  categories.Clear();
  categories.rec.Category = name;
  if (categories.Get(Categories::KeyCategory).ok()) return CliResult::Ok();
  categories.Clear();
  categories.rec.Category = name;
  if (Status s = categories.Add(); !s.ok()) {
    return CliResult::Failure("cannot add category '" + name + "': " + s.text());
  }
  return CliResult::Ok();
}

// Applies the exceptions to the row in `schedule`'s buffer and writes it
// when ApplyExceptions has not.
CliResult ApplyAndWrite(Store& store, Table<Schedule>& schedule, const Clock& clock,
                        Dialogs& dialogs, const char* what) {
  Database& db = store.Main();
  Table<Holidays> holidays(db);
  const ExceptionContext exceptions{holidays, db, clock, dialogs};
  if (!ApplyExceptions(schedule, exceptions, /*keep_previous_copy=*/false)) {
    if (Status s = schedule.Put(); !s.ok()) {
      return CliResult::Failure(std::string("cannot ") + what + ": " + s.text());
    }
  }
  return CliResult::Ok();
}

bool IsPendingCopy(const Schedule& row) {
  std::string type = row.ScheduleType;
  while (!type.empty() && type.back() == ' ') type.pop_back();
  return !row.Disabled && type == "Once";
}

}  // namespace

CliResult SaveNewTask(Store& store, const Schedule& task, const Clock& clock, Dialogs& dialogs,
                      std::int32_t* id) {
  Database& db = store.Main();
  if (CliResult r = AddCategoryIfMissing(store, task.Category); !r.ok()) return r;
  // The number is reserved as the task editor reserves it: the highest ID + 1.
  if (Status s = NextScheduleId(db, id); !s.ok()) {
    return CliResult::Failure("cannot number the new task: " + s.text());
  }
  Table<Schedule> schedule(db);
  schedule.Clear();
  schedule.rec = task;
  schedule.rec.ID = *id;
  if (Status s = schedule.Add(); !s.ok()) {
    return CliResult::Failure("cannot add the task: " + s.text());
  }
  return ApplyAndWrite(store, schedule, clock, dialogs, "add the task");
}

CliResult SaveEditedTask(Store& store, std::int32_t id, const Schedule& edited,
                         const Clock& clock, Dialogs& dialogs) {
  Database& db = store.Main();
  if (CliResult r = AddCategoryIfMissing(store, edited.Category); !r.ok()) return r;
  Table<Schedule> schedule(db);
  if (CliResult r = ReadTask(schedule, id); !r.ok()) return r;
  const std::int32_t old_copy = schedule.rec.ExceptionLink;
  const std::int64_t row = schedule.Pointer();
  if (old_copy != 0) {
    // The copy was made for the old date; the exceptions below make a new
    // one when the edited task needs it. Only a copy still pending is
    // removed (the number may have gone to another row since).
    Table<Schedule> copies(db);
    copies.Clear();
    copies.rec.ID = old_copy;
    if (copies.Get(Schedule::KeyID).ok() && IsPendingCopy(copies.rec)) {
      if (Status s = copies.Delete(); !s.ok()) {
        return CliResult::Failure("cannot change task " + std::to_string(id) + ": " + s.text());
      }
    }
  }
  if (Status s = schedule.Reget(row); !s.ok()) {
    return CliResult::Failure("cannot change task " + std::to_string(id) + ": " + s.text());
  }
  schedule.rec = edited;
  schedule.rec.ID = id;
  schedule.rec.ExceptionLink = 0;
  return ApplyAndWrite(store, schedule, clock, dialogs,
                       ("change task " + std::to_string(id)).c_str());
}

}  // namespace vtsk::cli
