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
