/*
 * Checks that ReadScriptRows, fed by a scripted row callback, queues each row it can read and goes
 * on past a failed read, returning the failure in its status. Read replays the steps through the
 * callback and turns the collected items back into keystroke strings, so each table case compares
 * the queued strings and whether the status failed.
 */
#include "script/script_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/script_test_support.h"

namespace vtsk {
namespace {

// One step of a scripted read: a row's keystrokes, "!" a failed read, "" the
// end of the task's rows.
std::vector<std::string> Read(const std::vector<std::string>& steps, Status* status) {
  std::size_t next = 0;
  std::vector<Scripting> items;
  *status = ReadScriptRows(
      [&](std::optional<Scripting>* row) -> Status {
        // Running past the end of steps is treated like an empty step, so reading still ends if a
        // case omits its trailing "".
        if (next == steps.size() || steps[next].empty()) {
          ++next;
          return Status::Error(ErrorCode::kNoMoreRows, "No more rows");
        }
        const std::string step = steps[next++];
        if (step == "!") return Status::Error(ErrorCode::kOther, "disk I/O error");
        *row = Keys(step.c_str());
        return Status();
      },
      &items);
  std::vector<std::string> keys;
  for (const Scripting& item : items) keys.push_back(item.Keystrokes);
  return keys;
}

TEST(ReadScriptRows, AFailedReadKeepsTheRowsAfterIt) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> queued;
    bool failed;
  };
  // In the last case the read fails three times in a row and stops there, so "e" is never queued
  // even though it would read.
  const Case cases[] = {
      {"no failure", {"a", "b", ""}, {"a", "b"}, false},
      {"one row unreadable", {"a", "!", "c", "d", ""}, {"a", "c", "d"}, true},
      {"two failures apart", {"!", "b", "!", "d", ""}, {"b", "d"}, true},
      {"a row that never reads ends the script there", {"a", "!", "!", "!", "e", ""}, {"a"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status status;
    EXPECT_EQ(Read(c.steps, &status), c.queued);
    EXPECT_EQ(!status.ok(), c.failed);
    if (c.failed) {
      EXPECT_EQ(status.text(), "disk I/O error");
    }
  }
}

}  // namespace
}  // namespace vtsk
