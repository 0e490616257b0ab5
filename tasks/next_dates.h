#pragma once

#include <vector>

#include "engine/run_preview.h"
#include "store/holidays.h"
#include "store/schedule.h"

namespace vtsk {

inline constexpr int kNextDatesShown = 5;

// The next moments the task being edited will run, as it stands in the
// editor: its exceptions applied to its current date as OK would apply them,
// then each following occurrence as the due scan reaches it (PreviewRuns, the
// same computation as `vtsk next`). A day moved by a shift carries the day it
// moved from. Nothing is read or written and no box is shown, not even the
// one for a custom task without a valid unit. `holidays` is the holiday
// table's rows; `now` decides how far annual holidays have rolled and which
// shifted moments have passed already.
// `linked_copy` is the stored one-time copy the task's ExceptionLink names,
// if any: saving keeps it when the edited date needs no new one.
std::vector<RunMoment> NextDates(const Schedule& task, const std::vector<Holidays>& holidays,
                                 Moment now, const std::optional<Schedule>& linked_copy = {},
                                 int count = kNextDatesShown);

}  // namespace vtsk
