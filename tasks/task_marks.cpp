/*
 * Keeps one user's marks on task rows in a tag table. Each tag is found by user, table and row
 * pointer, and stores the task ID as text. A mark counts only while the row at that pointer still
 * holds that ID and the ID is not 0. Set, Clear and IsMarked look up a single tag. Stored walks
 * the user's tags, and Marked, Count and ClearAll build on it. Every method reuses the tags_
 * buffer.
 */
#include "tasks/task_marks.h"

#include <charconv>
#include <string>

#include "engine/engine_text.h"
#include "store/schedule.h"

namespace vtsk {
namespace {

constexpr int kLockWaitSeconds = 2;

// The whole trimmed text must parse. Text like "12x", an empty text or an out-of-range number
// gives 0, which never counts as a mark.
std::int32_t IdOf(const std::string& value) {
  const std::string_view text = engine_text::Trim(value);
  std::int32_t id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  return error == std::errc() && end == text.data() + text.size() ? id : 0;
}

}  // namespace

TaskMarks::TaskMarks(Database& tags, Database& main, std::int32_t user, std::int16_t table)
    : tags_db_(tags), main_db_(main), tags_(tags), user_(user), table_(table) {}

Status TaskMarks::Set(std::int64_t row, std::int32_t id) {
  tags_.Clear();
  tags_.rec.Usr = user_;
  tags_.rec.Tbl = table_;
  tags_.rec.Ptr = static_cast<std::int32_t>(row);
  const Status found = tags_.Get(TagFile::PtrKey);
  // kNotFound leads to adding a new tag, while any other error is returned.
  if (!found.ok() && found.code() != ErrorCode::kNotFound) return found;
  tags_.rec.Val = std::to_string(id);
  // An existing tag is rewritten with the new ID, so each row has at most one tag.
  return found.ok() ? tags_.Put() : tags_.Add();
}

Status TaskMarks::Clear(std::int64_t row) {
  tags_.Clear();
  tags_.rec.Usr = user_;
  tags_.rec.Tbl = table_;
  tags_.rec.Ptr = static_cast<std::int32_t>(row);
  const Status found = tags_.Get(TagFile::PtrKey);
  // Clearing a row that has no tag succeeds.
  if (found.code() == ErrorCode::kNotFound) return {};
  if (!found.ok()) return found;
  return tags_.Delete();
}

bool TaskMarks::IsMarked(std::int64_t row, std::int32_t id) {
  tags_.Clear();
  tags_.rec.Usr = user_;
  tags_.rec.Tbl = table_;
  tags_.rec.Ptr = static_cast<std::int32_t>(row);
  return tags_.Get(TagFile::PtrKey).ok() && IdOf(tags_.rec.Val) == id && id != 0;
}

Status TaskMarks::Stored(std::vector<Mark>* marks, std::vector<std::int64_t>* tag_rows) {
  tags_.Clear();
  tags_.rec.Usr = user_;
  tags_.rec.Tbl = table_;
  // Starts the PtrKey walk at the smallest possible Ptr for this user and table.
  tags_.rec.Ptr = INT32_MIN;
  tags_.SetAt(TagFile::PtrKey);
  for (;;) {
    const Status s = tags_.Next();
    if (s.code() == ErrorCode::kNoMoreRows) return {};
    if (!s.ok()) return s;
    // The walk ends at the first tag that belongs to another user or table.
    if (tags_.rec.Usr != user_ || tags_.rec.Tbl != table_) return {};
    if (marks != nullptr) marks->push_back({tags_.rec.Ptr, IdOf(tags_.rec.Val)});
    if (tag_rows != nullptr) tag_rows->push_back(tags_.Pointer());
  }
}

Status TaskMarks::Marked(std::vector<Mark>* marks) {
  std::vector<Mark> stored;
  if (Status s = Stored(&stored, nullptr); !s.ok()) return s;
  Table<Schedule> schedule(main_db_);
  for (const Mark& mark : stored) {
    const Status s = schedule.Reget(mark.row);
    // Tags whose task is gone are skipped, not deleted.
    if (s.code() == ErrorCode::kNotFound) continue;   // the task is gone
    if (!s.ok()) return s;
    if (schedule.rec.ID == mark.id && mark.id != 0) marks->push_back(mark);
  }
  return {};
}

Status TaskMarks::Count(std::int64_t* count) {
  std::vector<Mark> marks;
  const Status s = Marked(&marks);
  *count = static_cast<std::int64_t>(marks.size());
  return s;
}

Status TaskMarks::ClearAll() {
  std::vector<std::int64_t> rows;
  if (Status s = Stored(nullptr, &rows); !s.ok()) return s;
  // Joins the caller's transaction if one is open; otherwise it begins and ends its own.
  const bool own = !tags_db_.InTransaction();
  if (own)
    if (Status s = tags_db_.Begin(kLockWaitSeconds); !s.ok()) return s;
  Status s;
  for (std::size_t i = 0; s.ok() && i < rows.size(); ++i) {
    s = tags_.Reget(rows[i]);
    if (s.ok()) s = tags_.Delete();
    else if (s.code() == ErrorCode::kNotFound) s = {};
  }
  if (!own) return s;
  if (s.ok()) s = tags_db_.Commit();
  if (!s.ok() && tags_db_.InTransaction()) tags_db_.Rollback();
  return s;
}

}  // namespace vtsk
