#include "script/window_monitor.h"

#include "script/text_fields.h"
#include "store/table.h"
#include "store/window_lookup.h"

namespace vtsk {

void WindowTitleMonitor::MonitorWindows(int max_windows) {
  if (pending_.empty()) {
    list_.Refresh(windows_);
    for (const WindowEntry& entry : list_.entries())
      pending_.push_back(CutToWidth(entry.title, kPendingTitleWidth));
    return;
  }
  const std::string title(TrimRight(CutToWidth(pending_.front(), WindowLookup::kTitleWidth)));
  pending_.pop_front();
  if (title.empty()) return;

  Table<WindowLookup> table(db_);
  table.Clear();
  table.rec.Title = title;
  if (table.Get(WindowLookup::KeyTitle).code() != ErrorCode::kNotFound) return;  // kept, or unreadable
  table.Clear();
  table.rec.Title = title;
  table.rec.Date = clock_.Today();
  table.rec.Time = clock_.Now();
  if (!table.Add().ok()) return;
  if (table.Count() <= max_windows) return;
  table.SetFirst(WindowLookup::KeyDate);
  if (table.Next().ok()) table.Delete();
}

}  // namespace vtsk
