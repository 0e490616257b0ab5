#pragma once

#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "platform/status.h"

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

// Reads the rows of a script to be queued: `read_next()` returns the status
// of reading the next row and, when it was read, the row. A failed read does
// not end the script: the rows after it are still read and queued (the
// failure is returned, the first one, for the caller's message). A row that
// could not be read is not queued, and a read that keeps failing (the same
// row, three times in a row) ends the reading there.
template <class ReadNext>
Status ReadScriptRows(ReadNext&& read_next, std::vector<Scripting>* items) {
  constexpr int kAttemptsPerRow = 3;
  Status first_failure;
  int failed_in_a_row = 0;
  for (;;) {
    std::optional<Scripting> row;
    const Status s = read_next(&row);
    if (s.code() == ErrorCode::kNoMoreRows) return first_failure;
    if (!s.ok()) {
      if (first_failure.ok()) first_failure = s;
      if (++failed_in_a_row >= kAttemptsPerRow) return first_failure;
      continue;
    }
    failed_in_a_row = 0;
    if (!row) return first_failure;   // past the script's last row
    items->push_back(std::move(*row));
  }
}

}  // namespace vtsk
