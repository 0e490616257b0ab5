#include "tasks/next_dates.h"

#include "platform/dialogs.h"

namespace vtsk {
namespace {

// The preview runs while the user types: it must never open a box.
class Silent final : public Dialogs {
 public:
  DialogButton Show(const MessageBoxRequest& request) override { return request.default_button; }
};

}  // namespace

std::vector<RunMoment> NextDates(const Schedule& task, const std::vector<Holidays>& holidays,
                                 Moment now, const std::optional<Schedule>& linked_copy,
                                 int count) {
  // Without a date (a field being typed) the task runs nowhere yet: listing
  // the moments of day 0 would show dates in 1800.
  if (task.Date == 0) return {};
  Silent silent;
  Schedule stored = task;
  std::optional<Schedule> copy = PreviewExceptions(stored, holidays, now, silent);
  if (!copy && stored.ExceptionLink != 0) copy = linked_copy;
  std::vector<RunMoment> moments;
  PreviewRuns(stored, copy, holidays, now.date, count, silent,
              [&moments](const RunMoment& moment) { moments.push_back(moment); });
  return moments;
}

}  // namespace vtsk
