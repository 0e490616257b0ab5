#pragma once

#include "platform/date_time.h"
#include "platform/dialogs.h"
#include "store/schedule.h"

namespace vtsk {

// Moves `task` to its first occurrence after the reference moment
// (ref_date, ref_time), by the rule in task.ScheduleType:
//  - "Once": sets Completed; date and time stay.
//  - date rules ("Day of Week", "Day of Month", "Monthly", "Yearly", custom
//    days/weeks/months/years): a task dated after ref_date is left as it is,
//    one dated on or before ref_date moves until its date is later; the time
//    of day is kept. "Day of Month" differs: with weekdays it always moves at
//    least once, even from a date after ref_date; with "Month End" it goes to
//    the last day of the later of its own and ref_date's month (staying put
//    only when already there and after ref_date).
//  - custom minutes/hours: steps until the moment is not earlier than the
//    reference (so it may end equal to it).
// Traps kept on purpose: "Monthly" and custom months carry the day number
// over and roll a day the month lacks into the next month (31 January ->
// 3 March 1999 -> 3 April ...); "Yearly" moves 29 February to 1 March for
// good. A custom Every below 1 is set to 1 in the task. A custom unit that is
// none of the six shows "Invalid Units" through `dialogs` and moves the task
// to the day after ref_date.
// When the next occurrence would lie after 31 December 2099 (the last date
// the program can hold) the task has no further occurrence: Completed is set
// and date and time stay as they were, as for a finished "Once" task.
// Changes only Date, Time, Every and Completed; never writes the table.
void NextOccurrence(Schedule& task, Date ref_date, Time ref_time,
                    Dialogs& dialogs);

// Whether the rule steps by minutes or hours (custom minute(s)/hour(s)):
// such a rule compares whole moments, every other rule compares dates only.
bool StepsWithinADay(const Schedule& task);

// Whether `date` (0: task.Date) fits the task's rule; the task editor warns
// when it does not. Rules without a date pattern ("Once", "Monthly",
// "Yearly", custom) accept any date.
bool DateMatchesScheduleType(const Schedule& task, Date date);

}  // namespace vtsk
