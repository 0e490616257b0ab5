/*
 * Serves the "Selected" page from an in-memory copy of the user's marked tasks. Load reads the
 * marks, rereads each task by its row, drops any mark whose row is gone or now holds a task with a
 * different ID, and sorts the rest by (Date, Time, rowid). First, Last, LocateAfter and Row reload
 * that copy. After, Before and LocateBefore only read on from the copy already held, so one of the
 * reloading calls has to come before them. Changed reports a write to either database through two
 * change watches.
 */
#include "tasks/browser_ui/marked_row_source.h"

#include <algorithm>
#include <tuple>

#include "store/table.h"

namespace vtsk {

MarkedRowSource::MarkedRowSource(Database& main, Database& tags, std::int32_t user,
                                 std::vector<CellText<Schedule>> cells, Locate locate)
    : main_(main),
      marks_(tags, main, user),
      cells_(std::move(cells)),
      locate_(std::move(locate)),
      main_watch_(main),
      tags_watch_(tags) {}

// Every row this source hands out carries a shared Schedule as its position, made in Load or Row,
// so the cast holds only for rows that came from this source.
const Schedule& MarkedRowSource::TaskOf(const ListRow& row) {
  return *static_cast<const Schedule*>(row.position.get());
}

Status MarkedRowSource::Load() {
  std::vector<TaskMarks::Mark> marks;
  if (Status s = marks_.Marked(&marks); !s.ok()) return s;
  std::vector<ListRow> rows;
  Table<Schedule> table(main_);
  for (const TaskMarks::Mark& mark : marks) {
    const Status s = table.Reget(mark.row);
    // A mark whose row now holds a different task ID is skipped, so a reused row never shows a
    // task that was not marked.
    if (s.code() == ErrorCode::kNotFound) continue;   // deleted since
    if (!s.ok()) return s;
    if (table.rec.ID != mark.id) continue;
    table.rec.Message.clear();   // lists never show memos
    rows.push_back({mark.row, std::make_shared<const Schedule>(table.rec)});
  }
  // The rowid breaks ties between tasks at the same date and time, which gives every row one fixed
  // place that After and Before can resume from.
  std::sort(rows.begin(), rows.end(), [](const ListRow& a, const ListRow& b) {
    const Schedule& x = TaskOf(a);
    const Schedule& y = TaskOf(b);
    return std::tie(x.Date, x.Time, a.rowid) < std::tie(y.Date, y.Time, b.rowid);
  });
  rows_ = std::move(rows);
  return {};
}

// A linear scan over the kept rows. For example, with rows keyed (5,10,3) and (5,10,7),
// LowerBound(5,10,4) returns 1.
std::size_t MarkedRowSource::LowerBound(Date date, Time time, std::int64_t rowid) const {
  const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const ListRow& row) {
    const Schedule& task = TaskOf(row);
    return std::tie(task.Date, task.Time, row.rowid) >= std::tie(date, time, rowid);
  });
  return static_cast<std::size_t>(it - rows_.begin());
}

void MarkedRowSource::Forward(std::size_t from, std::size_t n, std::vector<ListRow>* out) const {
  for (std::size_t i = from; i < rows_.size() && n > 0; ++i, --n) out->push_back(rows_[i]);
}

void MarkedRowSource::Backward(std::size_t end, std::size_t n, std::vector<ListRow>* out) const {
  for (std::size_t i = std::min(end, rows_.size()); i > 0 && n > 0; --i, --n)
    out->push_back(rows_[i - 1]);
}

Status MarkedRowSource::First(std::size_t n, std::vector<ListRow>* out) {
  if (Status s = Load(); !s.ok()) return s;
  Forward(0, n, out);
  return {};
}

Status MarkedRowSource::Last(std::size_t n, std::vector<ListRow>* out) {
  if (Status s = Load(); !s.ok()) return s;
  Backward(rows_.size(), n, out);
  return {};
}

Status MarkedRowSource::After(const ListRow& row, std::size_t n, std::vector<ListRow>* out) {
  const Schedule& task = TaskOf(row);
  // Adding one to the rowid skips the row itself. For the row (5,10,3), LowerBound(5,10,4) lands
  // on (5,10,7), the next row.
  Forward(LowerBound(task.Date, task.Time, row.rowid + 1), n, out);
  return {};
}

Status MarkedRowSource::Before(const ListRow& row, std::size_t n, std::vector<ListRow>* out) {
  const Schedule& task = TaskOf(row);
  // The row's own index is the end of the backward walk, so only rows strictly before it are
  // returned, nearest first.
  Backward(LowerBound(task.Date, task.Time, row.rowid), n, out);
  return {};
}

Status MarkedRowSource::LocateAfter(std::string_view text, std::size_t n,
                                    std::vector<ListRow>* out) {
  if (Status s = Load(); !s.ok()) return s;
  Schedule at;
  if (locate_) locate_(at, text);
  // A rowid of 0 places the position before every task at that date and time. If locate_ is empty
  // or does not parse the text, `at` keeps a default-constructed Schedule's date and time.
  Forward(LowerBound(at.Date, at.Time, 0), n, out);
  return {};
}

Status MarkedRowSource::LocateBefore(std::string_view text, std::size_t n,
                                     std::vector<ListRow>* out) {
  Schedule at;
  if (locate_) locate_(at, text);
  Backward(LowerBound(at.Date, at.Time, 0), n, out);
  return {};
}

Status MarkedRowSource::Row(std::int64_t rowid, ListRow* out, bool* found) {
  *found = false;
  // The list reads on around this row next: read the marked tasks afresh.
  if (Status s = Load(); !s.ok()) return s;
  Table<Schedule> table(main_);
  const Status s = table.Reget(rowid);
  if (s.code() == ErrorCode::kNotFound) return {};
  if (!s.ok()) return s;
  // A row is found only while it is still marked for the task ID it holds now.
  if (!marks_.IsMarked(rowid, table.rec.ID)) return {};
  table.rec.Message.clear();
  *out = {rowid, std::make_shared<const Schedule>(table.rec)};
  *found = true;
  return {};
}

bool MarkedRowSource::Changed() {
  // Both watches are asked before the results are combined, so neither is skipped when the other
  // reports a change.
  const bool main = main_watch_.Changed();
  const bool tags = tags_watch_.Changed();
  return main || tags;
}

std::vector<std::string> MarkedRowSource::CellsOf(const ListRow& row) {
  std::vector<std::string> cells;
  for (const CellText<Schedule>& cell : cells_) cells.push_back(cell(TaskOf(row)));
  return cells;
}

std::int64_t MarkedRowSource::Count() {
  std::int64_t count = 0;
  // A failed count is reported as -1.
  return marks_.Count(&count).ok() ? count : -1;
}

}  // namespace vtsk
