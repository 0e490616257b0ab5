/*
 * Tests the schedule search: how PlanSearch picks a key from the criteria, what SearchAll finds,
 * that a keyed search finds exactly what reading every row finds, searching only the marked tasks,
 * and stepping a started search in batches. The fixture's full scan, which applies MatchesAll to
 * each row in ID order, serves as the reference.
 */
#include "tasks/schedule_search.h"

#include <algorithm>
#include <random>

#include "tests/tasks/tasks_fixture.h"

namespace vtsk {
namespace {

using Found = ScheduleSearch::Found;

// Builds a criterion. The numbers carry dates, times and flags, the texts carry descriptions and
// types, and the upper values bound range matches such as kInside.
Criterion Make(SearchField field, MatchType match, std::string text, std::int64_t number = 0,
               std::string upper_text = "", std::int64_t upper_number = 0) {
  Criterion c;
  c.field = field;
  c.match = match;
  c.text = std::move(text);
  c.number = number;
  c.upper_text = std::move(upper_text);
  c.upper_number = upper_number;
  return c;
}

class ScheduleSearchTest : public TasksTest {
 protected:
  // Every row read and tested one by one: what any search must find.
  std::vector<Found> BruteForce(const std::vector<Criterion>& criteria) {
    std::vector<Found> found;
    Table<Schedule> table(db());
    table.SetFirst(Schedule::KeyID);
    while (table.Next().ok())
      if (MatchesAll(criteria, table.rec)) found.push_back({table.Pointer(), table.rec.ID});
    return found;
  }
  // Sorting on the row pointer removes the order, since a keyed search returns rows in key order
  // rather than ID order.
  static std::vector<Found> Sorted(std::vector<Found> found) {
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.row < b.row; });
    return found;
  }
};

TEST_F(ScheduleSearchTest, PlanPicksTheFirstUsableKeyInOrder) {
  using M = MatchType;
  using F = SearchField;
  const Date d = MakeDate(3, 1, 2024);
  struct Case {
    const char* what;
    std::vector<Criterion> criteria;
    // criterion is the index of the criterion that drives the key, or -1 for a full scan.
    // from_value means the scan starts at that criterion's value, and stop means it may end at the
    // first key entry that fails.
    int criterion;
    Schedule::Key key;
    bool from_value, stop;
  };
  const Case cases[] = {
      {"date equal wins over description",
       {Make(F::kDescription, M::kBegins, "a"), Make(F::kDate, M::kEquals, "", d)}, 1,
       Schedule::KeyDate, true, true},
      {"description begins", {Make(F::kDescription, M::kBegins, "rep")}, 0,
       Schedule::KeyTaskName, true, true},
      {"date more: to the end", {Make(F::kDate, M::kMore, "", d)}, 0, Schedule::KeyDate, true,
       false},
      {"description less: from the start", {Make(F::kDescription, M::kLess, "m")}, -1,
       Schedule::KeyID, false, false},   // a blank description is less: the key misses it
      {"date less: undated tasks are not in the key", {Make(F::kDate, M::kLess, "", d)}, -1,
       Schedule::KeyID, false, false},
      {"year", {Make(F::kDate, M::kYear, "", d)}, 0, Schedule::KeyDate, true, true},
      {"date not equal", {Make(F::kDate, M::kNotEquals, "", d)}, -1, Schedule::KeyID, false,
       false},
      {"task type", {Make(F::kTaskType, M::kEquals, "Both")}, 0, Schedule::KeyTaskType, true,
       true},
      {"disabled", {Make(F::kDisabled, M::kEquals, "", 1)}, 0, Schedule::KeyDateEnabled, true,
       true},
      {"enabled: blank rows meet it", {Make(F::kDisabled, M::kEquals, "", 0)}, -1,
       Schedule::KeyID, false, false},
      {"contains: no key", {Make(F::kDescription, M::kContains, "x")}, -1, Schedule::KeyID,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SearchPlan plan = PlanSearch(c.criteria);
    EXPECT_EQ(plan.criterion, c.criterion);
    // When no criterion can use a key, the rest of the plan is not checked.
    if (plan.criterion < 0) continue;
    EXPECT_EQ(plan.key, c.key);
    EXPECT_EQ(plan.from_value, c.from_value);
    EXPECT_EQ(plan.stop_at_first_failure, c.stop);
  }
}

TEST_F(ScheduleSearchTest, FindsWhatTheUserAskedFor) {
  const Date d = MakeDate(3, 1, 2024);
  Add(WeeklyTask(1, "Report sales", d, HM(9, 0)));
  Add(WeeklyTask(2, "REPORT costs", d + 5, HM(9, 0)));
  Add(WeeklyTask(3, "Pre-report check", d + 10, HM(9, 0)));
  Add(WeeklyTask(4, "Backup", d + 11, HM(9, 0)));
  struct Case { const char* what; std::vector<Criterion> criteria; std::vector<std::int32_t> ids; };
  // Matching ignores case, so "rep" finds both reports, in description-key order; "Pre-report"
  // does not begin with it. A range includes its upper limit.
  const Case cases[] = {
      {"begins with, any case", {Make(SearchField::kDescription, MatchType::kBegins, "rep")},
       {2, 1}},
      {"upper limit of a date range included",
       {Make(SearchField::kDate, MatchType::kInside, "", d + 5, "", d + 10)}, {2, 3}},
      {"two criteria: both must hold",
       {Make(SearchField::kDescription, MatchType::kContains, "report"),
        Make(SearchField::kDate, MatchType::kMoreOrEqual, "", d + 5)},
       {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Found> found;
    ASSERT_TRUE(SearchAll(db(), c.criteria, &found).ok());
    std::vector<std::int32_t> ids;
    for (const Found& f : found) ids.push_back(f.id);
    EXPECT_EQ(ids, c.ids);
  }
  std::vector<Found> none;
  // A search whose only criterion is kIgnore fails with the kNoCriteria text rather than returning
  // every row.
  EXPECT_EQ(SearchAll(db(), {Make(SearchField::kPath, MatchType::kIgnore, "")}, &none).text(),
            kNoCriteria);
}

TEST_F(ScheduleSearchTest, IndexedSearchFindsWhatAFullScanFinds) {
  // A fixed seed keeps every round repeatable when one fails.
  std::mt19937 random(20240301);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // The words mix cases, accents and non-Latin letters, so key order and case-blind matching are
  // compared beyond plain ASCII.
  const std::vector<std::string> words = {"", "alpha", "Alpha", "ALPHA beta", "beta", "Beta 2",
                                          "gamma", "report", "Report X", "zeta", "_under", "é t",
                                          "Büro", "BÜRO 2", "büro", "Bus", "ΣΟΦΊΑ", "σοφία x",
                                          "\u212A", "k", "Ärger", "zz"};
  const std::vector<std::string> types = {"Run Program", "Display Message", "Both", "None", ""};
  const Date base = MakeDate(12, 20, 2023);
  for (int id = 1; id <= 400; ++id) {
    Schedule task;
    task.ID = id;
    task.Description = words[pick(words.size())];
    task.Category = pick(3) == 0 ? "" : "Home";
    task.TaskType = types[pick(types.size())];
    // About one task in eight is undated or untimed, so the keys are tried against rows they may
    // not hold.
    task.Date = pick(8) == 0 ? 0 : base + pick(60);
    task.Time = pick(8) == 0 ? 0 : HM(pick(24), pick(60));
    task.Disabled = pick(3) == 0;
    task.Every = pick(5);
    Add(task);
  }
  const std::vector<SearchField> fields = {SearchField::kDate, SearchField::kDescription,
                                           SearchField::kTaskType, SearchField::kDisabled,
                                           SearchField::kTime, SearchField::kEvery};
  int keyed = 0;
  for (int round = 0; round < 400; ++round) {
    std::vector<Criterion> criteria;
    const int count = 1 + pick(2);
    for (int k = 0; k < count; ++k) {
      const SearchField field = fields[pick(fields.size())];
      const SearchKind kind = InfoOf(field).kind;
      std::vector<MatchType> offered;
      // Only match types that the field's kind offers are drawn; code 0 is never drawn.
      for (int code = 1; code < kMatchTypeCount; ++code)
        if (Offers(kind, static_cast<MatchType>(code))) offered.push_back(static_cast<MatchType>(code));
      Criterion c;
      c.field = field;
      c.match = offered[pick(offered.size())];
      if (field == SearchField::kDescription) {
        c.text = words[pick(words.size())].substr(0, 1 + pick(5));
        c.upper_text = words[pick(words.size())];
      } else if (field == SearchField::kTaskType) {
        c.text = types[pick(types.size())];
      } else if (field == SearchField::kDate) {
        // Dates start two days before the first stored one, so ranges also reach below every row.
        c.number = base + pick(60) - 2;
        c.upper_number = c.number + pick(10);
      } else if (field == SearchField::kTime) {
        c.number = HM(pick(24), 0);
        c.upper_number = c.number + kOneHour * pick(5);
      } else {
        c.number = pick(3);
        c.upper_number = c.number + pick(3);
      }
      criteria.push_back(c);
    }
    SCOPED_TRACE(round);
    keyed += PlanSearch(criteria).criterion >= 0;
    std::vector<Found> found;
    ASSERT_TRUE(SearchAll(db(), criteria, &found).ok());
    // Both lists are sorted, since only the set of rows must agree.
    EXPECT_EQ(Sorted(found), Sorted(BruteForce(criteria)));
  }
  // More than a quarter of the rounds must have used a key, or the comparison would mostly test
  // full scans.
  EXPECT_GT(keyed, 100);   // the keys were really exercised
}

TEST_F(ScheduleSearchTest, UnselectReadsOnlyTheMarkedTasks) {
  std::vector<std::int64_t> rows;
  for (int id = 1; id <= 6; ++id) {
    Table<Schedule> table(db());
    table.rec = WeeklyTask(id, id % 2 ? "Odd" : "Even", MakeDate(3, 1, 2024), HM(9, 0));
    ASSERT_TRUE(table.Add().ok());
    rows.push_back(table.Pointer());
  }
  TaskMarks marks(store_->Tags(), db(), 1);
  // Only the first three rows get marks.
  for (int i : {0, 1, 2}) ASSERT_TRUE(marks.Set(rows[i], i + 1).ok());
  std::vector<TaskMarks::Mark> marked;
  ASSERT_TRUE(marks.Marked(&marked).ok());
  std::vector<Found> found;
  ASSERT_TRUE(SearchMarked(db(), marked,
                           {Make(SearchField::kDescription, MatchType::kEquals, "odd")}, &found)
                  .ok());
  // Row 5 also says "Odd" but is unmarked, so it is never read.
  EXPECT_EQ(found, (std::vector<Found>{{rows[0], 1}, {rows[2], 3}}));   // not task 5
}

TEST_F(ScheduleSearchTest, FindNextStepsThroughTheSameMatchesInBatches) {
  for (int id = 1; id <= 250; ++id)
    Add(WeeklyTask(id, id % 3 == 0 ? "Water plants" : "Other", MakeDate(3, 1, 2024), HM(9, 0)));
  const std::vector<Criterion> criteria = {
      Make(SearchField::kDescription, MatchType::kEquals, "water PLANTS")};
  std::vector<Found> all;
  ASSERT_TRUE(SearchAll(db(), criteria, &all).ok());
  // IDs 1 to 250 hold 83 multiples of 3.
  ASSERT_EQ(all.size(), 83u);

  std::unique_ptr<ScheduleSearch> search;
  ASSERT_TRUE(ScheduleSearch::Start(db(), criteria, &search).ok());
  std::vector<Found> one_by_one;
  while (!search->Done()) ASSERT_TRUE(search->Step(7, &one_by_one, /*stop_at_match=*/true).ok());
  EXPECT_EQ(one_by_one, all);
  // The key stopped the scan at the last "Water plants": the others were
  // never read.
  EXPECT_EQ(search->RowsRead(), 83);
}

}  // namespace
}  // namespace vtsk
