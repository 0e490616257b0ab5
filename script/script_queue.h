#pragma once

#include <deque>
#include <span>

#include "script/moment.h"
#include "script/script_entry.h"
#include "store/scripting.h"

namespace vtsk {

// ScriptQueue: the queued items of every running script, head first, each
// with its due moment. Lives in memory only.
class ScriptQueue {
 public:
  // Appends one script and its end marker ("**End**", every other field
  // blank, due with the last item). The script starts at now + 2·delay, or
  // delay after the last queued entry when that is later. Then each item
  // falls due `delay` after the one before, except: an "And" wait adds its
  // seconds instead, an "Or" wait adds nothing (its deadline is fixed when it
  // reaches the head), block items ("..." in the name) add nothing. An
  // "If Time Elapsed..." entry's deadline is the start plus its seconds.
  void AppendScript(std::span<const Scripting> items, Moment now, int delay);

  // Moves every entry after the head later by `days` and `hundredths`
  // (the time a window wait held the head), normalised over midnight.
  void DelayAfterHead(int days, int hundredths);

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  ScriptEntry& head() { return entries_.front(); }
  const ScriptEntry& head() const { return entries_.front(); }
  void RemoveHead() { entries_.pop_front(); }
  void Clear() { entries_.clear(); }
  const std::deque<ScriptEntry>& entries() const { return entries_; }

 private:
  std::deque<ScriptEntry> entries_;
};

}  // namespace vtsk
