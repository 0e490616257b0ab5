#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace vtsk {

// The windows that show the schedule (browsers, the frame) subscribe here;
// the engine notifies them after it changed the schedule (a handled task, the
// daily history expiry). Subscribers run synchronously on the engine's thread
// and must not subscribe or unsubscribe from inside a notification.
class ScheduleRefresh {
 public:
  using Id = int;
  Id Subscribe(std::function<void()> on_refresh) {
    subscribers_.emplace_back(next_id_, std::move(on_refresh));
    return next_id_++;
  }
  void Unsubscribe(Id id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
  }
  void Notify() const {
    for (const auto& s : subscribers_) s.second();
  }

 private:
  std::vector<std::pair<Id, std::function<void()>>> subscribers_;
  Id next_id_ = 1;
};

}  // namespace vtsk
