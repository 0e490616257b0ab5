#pragma once

#include "platform/date_time.h"
#include "platform/dialogs.h"
#include "store/schedule.h"

namespace vtsk {

// The times of day a task excludes (ExceptTimeBegin..ExceptTimeEnd, both
// ends included). A range whose begin is after its end covers the night:
// begin to midnight and midnight to end. An end of 0, or of 00:00 after a
// later begin, means the end of the day.
struct ExceptedTimes {
  Time begin = 0;
  Time end = kTimeOfDayEnd;

  static ExceptedTimes Of(const Schedule& task);
  bool Night() const { return begin > end; }
  bool Contains(Time t) const {
    return Night() ? (t >= begin || t <= end) : (begin <= t && t <= end);
  }
};

// The time step of the exceptions: while the task's time lies in its
// excluded range (at most 100 attempts) it is moved to its next occurrence;
// a task that cannot leave the range that way (every rule keeps its time of
// day or stops at its own moment) goes to its following occurrence at the
// range's end, on the next day when that occurrence lies in the evening part
// of a night range. Date, time and Completed are as the rule left them for
// that occurrence, never those of an attempt beyond it. Sets an end of 0 to
// the end of the day, in the task. Returns true when the task moved.
bool ExceptTimeStep(Schedule& task, Dialogs& dialogs);

// Whether the task's own rule, followed from the occurrence (from_date,
// from_time), runs at (at_date, at_time), a later moment: then a one-time
// copy at that moment would run the task twice. `from_date` must fit the
// rule (DateMatchesScheduleType), else the answer is false.
// ApplyExceptions and the run preview make no shifted copy on such a moment.
bool RuleRunsAt(const Schedule& task, Date from_date, Time from_time, Date at_date, Time at_time);

}  // namespace vtsk
