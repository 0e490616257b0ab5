#pragma once

#include <cstdint>
#include <vector>

#include "platform/status.h"
#include "store/database.h"
#include "store/table.h"
#include "store/tag_file.h"

namespace vtsk {

// The marks a user sets on the rows of one list (the search's "&Select"),
// kept in the tag file. A mark names the row and the task's number. SQLite
// gives a row added after the last one was removed that row's position
// again, so a mark is only believed while the row still holds the task it
// names: a stale mark never shows an unrelated new task as selected.
class TaskMarks {
 public:
  // The table number of the schedule's marks.
  static constexpr std::int16_t kSchedule = 1;

  struct Mark {
    std::int64_t row = 0;   // the task's row in Schedule
    std::int32_t id = 0;    // its SCH:ID
    friend bool operator==(const Mark&, const Mark&) = default;
  };

  // `tags` is TagFile_.TPS, `main` the file holding Schedule; both outlive
  // this object.
  TaskMarks(Database& tags, Database& main, std::int32_t user, std::int16_t table = kSchedule);

  // Marks task `id` at `row` (replacing a stale mark on that row).
  Status Set(std::int64_t row, std::int32_t id);
  // Removes the mark of `row`, if any.
  Status Clear(std::int64_t row);
  // Whether `row`, known to hold task `id`, is marked for that task.
  bool IsMarked(std::int64_t row, std::int32_t id);
  // The marks that still name the task at their row, in row order.
  Status Marked(std::vector<Mark>* marks);
  // How many marks still name the task at their row.
  Status Count(std::int64_t* count);
  // Removes every mark of this user and list.
  Status ClearAll();

 private:
  // Every mark of this user and list as stored, stale ones included.
  Status Stored(std::vector<Mark>* marks, std::vector<std::int64_t>* tag_rows);

  Database& tags_db_;
  Database& main_db_;
  Table<TagFile> tags_;
  std::int32_t user_;
  std::int16_t table_;
};

}  // namespace vtsk
