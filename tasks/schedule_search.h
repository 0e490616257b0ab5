#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"
#include "store/database.h"
#include "store/schedule.h"
#include "tasks/search_criteria.h"
#include "tasks/task_marks.h"

namespace vtsk {

// How a search reads the task table. A criterion on the next date, the
// description, the task type or the "&Disable" flag (tried in that order)
// whose match type allows it positions the scan on that field's key:
//   equal, inside a range, begins with, in this year, in this year + month:
//     start at the value (the first day of the year or month), stop at the
//     first task that no longer meets it;
//   more than (or equal): start at the value, read to the end;
//   less than (or equal): start at the key's first task, stop at the first
//     that no longer meets it.
// A key leaves out the rows whose key fields are all blank, so a criterion
// that such a row would meet (for example "less than" on a date, which an
// undated task meets) cannot use it. Without a usable criterion every row is
// read in physical order.
struct SearchPlan {
  int criterion = -1;                  // index into the criteria; -1: physical order
  Schedule::Key key = Schedule::KeyID;
  bool from_value = false;             // seek to the value (else the key's first row)
  bool stop_at_first_failure = false;
  std::int64_t start_number = 0;
  std::string start_text;
};
SearchPlan PlanSearch(const std::vector<Criterion>& criteria);

// A search in progress, read a batch at a time (the progress window reads
// one batch per timer event and can stop between batches). It reads the
// file in one statement of its own, left open between batches: writes made
// meanwhile on the same connection are allowed.
class ScheduleSearch {
 public:
  struct Found {
    std::int64_t row = 0;     // the task's row (Table::Reget)
    std::int32_t id = 0;      // its SCH:ID
    friend bool operator==(const Found&, const Found&) = default;
  };

  // REQUIRES: `criteria` holds at least one criterion with a match type;
  // `db` holds the Schedule table and outlives the search.
  static Status Start(Database& db, std::vector<Criterion> criteria,
                      std::unique_ptr<ScheduleSearch>* out);
  ~ScheduleSearch();
  ScheduleSearch(const ScheduleSearch&) = delete;
  ScheduleSearch& operator=(const ScheduleSearch&) = delete;

  // Reads up to `max_rows` tasks and appends the matching ones to `found`;
  // with `stop_at_match` it returns right after the first match ("&Find
  // Next" continues from there).
  Status Step(int max_rows, std::vector<Found>* found, bool stop_at_match = false);
  bool Done() const { return done_; }
  std::int64_t RowsRead() const { return rows_read_; }
  const SearchPlan& Plan() const { return plan_; }

 private:
  ScheduleSearch(Database& db, std::vector<Criterion> criteria);
  Status Prepare();

  Database& db_;
  std::vector<Criterion> criteria_;
  SearchPlan plan_;
  sqlite3_stmt* statement_ = nullptr;
  std::vector<int> columns_;   // per criterion, its column in the statement
  std::vector<int> order_;     // criteria in the order they are tested
  bool done_ = false;
  std::int64_t rows_read_ = 0;
};

// The whole search at once: every matching task, in the plan's order.
Status SearchAll(Database& db, const std::vector<Criterion>& criteria,
                 std::vector<ScheduleSearch::Found>* found);

// "&Unselect" reads only the marked tasks: the marks whose task meets every
// criterion (marks that no longer name the task at their row are left out).
Status SearchMarked(Database& db, const std::vector<TaskMarks::Mark>& marks,
                    const std::vector<Criterion>& criteria,
                    std::vector<ScheduleSearch::Found>* found);

}  // namespace vtsk
