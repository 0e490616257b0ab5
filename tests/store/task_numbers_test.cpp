/*
 * Checks that NextScheduleId returns one more than the highest ID among the stored schedule rows,
 * and 1 when the table is empty.
 */
#include "store/task_numbers.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/store.h"
#include "store/table.h"

namespace vtsk {
namespace {

TEST(NextScheduleIdTest, HighestPlusOne) {
  struct Case {
    std::vector<std::int32_t> existing;
    std::int32_t expected;
  };
  // Two rows that both have ID 0 still give 1, since the highest ID is 0; {1, 2, 7} gives 8
  // whatever the gaps.
  const std::vector<Case> cases = {{{}, 1}, {{1, 2, 7}, 8}, {{5}, 6}, {{0, 0}, 1}};
  for (const Case& c : cases) {
    auto store = Store::Create("", true);
    Table<Schedule> tasks(*store);
    for (std::int32_t id : c.existing) {
      tasks.Clear();
      tasks.rec.ID = id;
      ASSERT_TRUE(tasks.Add().ok());
    }
    std::int32_t id = -1;
    ASSERT_TRUE(NextScheduleId(store->Main(), &id).ok());
    EXPECT_EQ(id, c.expected) << "with " << c.existing.size() << " rows";
  }
}

}  // namespace
}  // namespace vtsk
