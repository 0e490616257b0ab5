/*
 * Turns a typed task ID into a number and loads that task by its key, keeping a missing task (a
 * user error) apart from a failed read.
 */
#include "app/cli/task_lookup.h"

#include "app/cli/text_values.h"

namespace vtsk::cli {

CliResult ParseTaskId(const std::string& text, std::int32_t* id) {
  // The range 1 to INT32_MAX keeps the cast below lossless; "0", "-3" or "abc" give no value.
  const auto n = ParseCount(text, 1, INT32_MAX);
  if (!n) return CliResult::BadInput("bad task ID '" + text + "' (expected a number from 1 up)");
  *id = static_cast<std::int32_t>(*n);
  return CliResult::Ok();
}

CliResult ReadTask(Table<Schedule>& schedule, std::int32_t id) {
  schedule.Clear();
  schedule.rec.ID = id;
  const Status s = schedule.Get(Schedule::KeyID);
  if (s.ok()) return CliResult::Ok();
  if (s.code() == ErrorCode::kNotFound) {
    return CliResult::BadInput("no task with ID " + std::to_string(id));
  }
  return CliResult::Failure("cannot read task " + std::to_string(id) + ": " + s.text());
}

}  // namespace vtsk::cli
