#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "store/holidays.h"
#include "store/schedule.h"
#include "store/table.h"

namespace vtsk {

class Database;

// What ApplyExceptions needs besides the task: the holiday list (annual rows
// are rolled forward through it), the store file for new task numbers, today,
// and the dialogs NextOccurrence may use for a task it cannot advance.
struct ExceptionContext {
  Table<Holidays>& holidays;
  Database& db;
  const Clock& clock;
  Dialogs& dialogs;
};

// Tests the task in `schedule.rec` against its exceptions (weekends,
// weekdays, holidays, a time range) and deals with an excluded occurrence:
//   - a time inside the range moves the task on (a task repeating by minutes
//     or hours keeps its date and gets the range's end time);
//   - an excluded date sets SkipNextTime (the occurrence is passed over when
//     due) and, for the "Next Day"/"Previous Day" shift types, adds a "Once"
//     copy on the nearest acceptable later/earlier day and links it from
//     ExceptionLink, unless the copy would repeat a run: forward onto a
//     moment the task's own rule runs at anyway, or back onto a moment that
//     has already come.
//     With `keep_previous_copy` false the copy made for an
//     earlier date (the old ExceptionLink) is deleted while it is still
//     pending (an enabled "Once" task); a row that has since taken its
//     number is left alone.
// A "Once" task has its exception fields cleared in the buffer only.
//
// Returns true when the task has been written to the table here (the buffer
// then holds the stored task); false when the caller must write it itself.
// Store errors are not shown: the first one met goes to `error` (when given),
// and the table stays as the store left it.
// REQUIRES: the task in the buffer is the row last read from `schedule`, or
// not stored yet (it is then added with its own ID when it must be written).
bool ApplyExceptions(Table<Schedule>& schedule, const ExceptionContext& context,
                     bool keep_previous_copy, Status* error = nullptr);

// Whether date `d` is refused by the task's date exceptions (weekends,
// weekdays, holidays as the table now holds them).
bool DateExcluded(const Schedule& task, Table<Holidays>& holidays, Date d);

// Moves the annual holidays dated before `today` to their next date that is
// not before today (29 February becomes 1 March). Rows are left where they
// are when the new date is taken by another holiday.
void RollAnnualHolidays(Table<Holidays>& holidays, Date today);

}  // namespace vtsk
