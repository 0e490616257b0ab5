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
                                 Date today, int count) {
  Silent silent;
  Schedule stored = task;
  const std::optional<Schedule> copy = PreviewExceptions(stored, holidays, today, silent);
  std::vector<RunMoment> moments;
  PreviewRuns(stored, copy, holidays, today, count, silent,
              [&moments](const RunMoment& moment) { moments.push_back(moment); });
  return moments;
}

}  // namespace vtsk
