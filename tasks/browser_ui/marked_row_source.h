#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/list/row_source.h"
#include "shell/list/table_row_source.h"
#include "store/change_watch.h"
#include "store/schedule.h"
#include "tasks/task_marks.h"

namespace vtsk {

// The "Selected" page: the tasks a search marked, in date and time order.
// Only marks that still name the task at their row are shown. The marked
// tasks are read afresh whenever the list goes to an end or to a located
// value, and kept for reading on from a row; a user's selection is a
// handful of rows, not the table.
class MarkedRowSource final : public RowSource {
 public:
  using Locate = TableRowSource<Schedule>::Locate;

  // `main` holds Schedule, `tags` the marks; both outlive this object.
  MarkedRowSource(Database& main, Database& tags, std::int32_t user,
                  std::vector<CellText<Schedule>> cells, Locate locate);

  Status First(std::size_t n, std::vector<ListRow>* out) override;
  Status Last(std::size_t n, std::vector<ListRow>* out) override;
  Status After(const ListRow& row, std::size_t n, std::vector<ListRow>* out) override;
  Status Before(const ListRow& row, std::size_t n, std::vector<ListRow>* out) override;
  Status LocateAfter(std::string_view text, std::size_t n, std::vector<ListRow>* out) override;
  Status LocateBefore(std::string_view text, std::size_t n, std::vector<ListRow>* out) override;
  Status Row(std::int64_t rowid, ListRow* out, bool* found) override;
  bool Changed() override;
  std::vector<std::string> CellsOf(const ListRow& row) override;
  std::int64_t Count() override;

 private:
  Status Load();
  // Index of the first row ordered at or after (date, time, rowid).
  std::size_t LowerBound(Date date, Time time, std::int64_t rowid) const;
  void Forward(std::size_t from, std::size_t n, std::vector<ListRow>* out) const;
  void Backward(std::size_t end, std::size_t n, std::vector<ListRow>* out) const;
  static const Schedule& TaskOf(const ListRow& row);

  Database& main_;
  TaskMarks marks_;
  std::vector<CellText<Schedule>> cells_;
  Locate locate_;
  ChangeWatch main_watch_;
  ChangeWatch tags_watch_;
  std::vector<ListRow> rows_;   // in (Date, Time, rowid) order
};

}  // namespace vtsk
