/*
 * Computes when queued entries fall due. AppendScript runs a clock `t` forward from the script's
 * start, item by item. DelayAfterHead then shifts every entry except the head.
 */
#include "script/script_queue.h"

#include <algorithm>

#include "script/script_model.h"

namespace vtsk {

void ScriptQueue::AppendScript(std::span<const Scripting> items, Moment now, int delay) {
  // Times are in hundredths. With a delay of 50, the start is one second after `now`.
  Moment start = Later(now, 2LL * delay);
  if (!entries_.empty() && IsAfter(entries_.back().due, start))
    start = Later(entries_.back().due, delay);

  Moment t = start;
  for (const Scripting& item : items) {
    ScriptEntry entry{item, {}, {}};
    const ScriptAction action = ActionFromName(item.Action);
    if (action == ScriptAction::kWait) {
      // A negative SecondsToWait counts as zero.
      if (!WaitIsOr(item)) t = Later(t, std::max<long long>(item.SecondsToWait, 0) * 100);
    } else if (!ActionCostsNoTime(item.Action)) {
      t = Later(t, delay);
    }
    entry.due = t;
    if (action == ScriptAction::kIfTimeElapsed)
      entry.deadline = Later(start, static_cast<long long>(item.TimeElapsed) * 100);
    entries_.push_back(std::move(entry));
  }
  ScriptEntry end;
  end.item.Action = std::string(ActionName(ScriptAction::kEnd));
  end.due = t;
  entries_.push_back(std::move(end));
}

void ScriptQueue::DelayAfterHead(int days, int hundredths) {
  // Starting at index 1 leaves the head's due moment as it is.
  for (size_t i = 1; i < entries_.size(); ++i) {
    Moment& due = entries_[i].due;
    due.date += days;
    due = Later(due, hundredths);
  }
}

}  // namespace vtsk
