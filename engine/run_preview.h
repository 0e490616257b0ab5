#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/calendar.h"
#include "platform/date_time.h"
#include "platform/dialogs.h"
#include "store/holidays.h"
#include "store/schedule.h"

namespace vtsk {

// One moment at which a task would run. `moved_from` is not 0 for a run on
// the one-time copy that replaces an excluded occurrence (the date the
// occurrence had).
struct RunMoment {
  Date date = 0;
  Time time = 0;
  Date moved_from = 0;
  friend bool operator==(const RunMoment&, const RunMoment&) = default;
};

// The run moments of `task` as if it ran on time at each of them, computed in
// memory (nothing is read or written): first its stored occurrence (or, when
// that is passed over, its stored shifted copy `stored_copy` if any), then
// each following occurrence as the due scan obtains it after a run:
// NextOccurrence with the reference (date, time + 1 hundredth, not carried
// into the next day), then the exceptions as ApplyExceptions tests them,
// with the annual holidays rolled forward to the run's day. Passed-over
// occurrences are not reported; shifted ones are reported at the copy's
// moment. Stops after `count` moments, after a "Once" task's one run, or when
// the task has no further occurrence (after 2099).
// `dialogs` receives NextOccurrence's "Invalid Units" box, if any.
void PreviewRuns(const Schedule& task, const std::optional<Schedule>& stored_copy,
                 const std::vector<Holidays>& holidays, Date today, long long count,
                 Dialogs& dialogs, const std::function<void(const RunMoment&)>& sink);

// What ApplyExceptions would make of the task's current occurrence, computed
// in memory: `task` becomes the task as it would be stored (moved by its
// time range; SkipNextTime set when its date is excluded; a "Once" task's
// exception fields cleared) and the result is the one-time copy a shift
// would add (nullopt when none). Annual holidays count as rolled forward to
// `now`'s day, and no copy is made for a moment `now` has passed (as the
// engine makes none). With PreviewRuns this previews a task before it is saved.
std::optional<Schedule> PreviewExceptions(Schedule& task, const std::vector<Holidays>& holidays,
                                          Moment now, Dialogs& dialogs);

}  // namespace vtsk
