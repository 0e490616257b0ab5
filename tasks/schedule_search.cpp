/*
 * Runs task searches over the Schedule table through one prepared SQLite statement. PlanSearch
 * picks at most one criterion to position the scan on a key's index. Prepare builds a SELECT of
 * rowid, ID and the tested columns, ordered by that key or by rowid, and binds the start value.
 * Step then reads rows in batches, testing the positioning criterion first so a failure can end an
 * ordered scan early. SearchMarked skips the statement and re-reads each marked row by itself.
 */
#include "tasks/schedule_search.h"

#include <utility>

#include "engine/calendar.h"
#include "engine/engine_text.h"
#include "store/table_id.h"
#include "store/table_shape.h"
#include "store/table_sql.h"

namespace vtsk {
namespace {

struct KeyedField {
  SearchField field;
  Schedule::Key key;
};
// The order in which criteria are tried for positioning.
constexpr KeyedField kKeyedFields[] = {
    {SearchField::kDate, Schedule::KeyDate},
    {SearchField::kDescription, Schedule::KeyTaskName},
    {SearchField::kTaskType, Schedule::KeyTaskType},
    {SearchField::kDisabled, Schedule::KeyDateEnabled},
};

// Whether a row left out of the key (every key field blank) could meet the
// criterion. The other key fields are blank too, so the criterion's own
// field is blank on such a row.
bool BlankRowMeets(const Criterion& c) { return Matches(c, ValueOf(Schedule{}, c.field)); }

// Sets where the scan starts and whether a failure stops it. Match types with no ordered meaning
// on the key return false, and that criterion is then only tested row by row.
bool PlanFor(const Criterion& c, SearchPlan* plan) {
  switch (c.match) {
    case MatchType::kEquals:
    case MatchType::kInside:
    case MatchType::kBegins:
    case MatchType::kYear:
    case MatchType::kYearMonth:
      plan->from_value = true;
      plan->stop_at_first_failure = true;
      break;
    case MatchType::kMore:
    case MatchType::kMoreOrEqual:
      plan->from_value = true;
      plan->stop_at_first_failure = false;
      break;
    case MatchType::kLess:
    case MatchType::kLessOrEqual:
      plan->from_value = false;
      plan->stop_at_first_failure = true;
      break;
    default:
      return false;
  }
  plan->start_text = std::string(engine_text::TrimRight(c.text));
  plan->start_number = c.number;
  // A year criterion's number is a date rounded down to a seek value: a kYearMonth date in March
  // seeks from the 1st of March of its year, while kYear seeks from the 1st of January.
  if (c.match == MatchType::kYear || c.match == MatchType::kYearMonth) {
    const CivilDate d = SplitDate(static_cast<Date>(c.number));
    plan->start_number = MakeDate(c.match == MatchType::kYear ? 1 : d.month, 1, d.year);
  }
  return true;
}

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  // No separator goes before the first part: {a,b,c} joined with "," gives "a,b,c".
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? separator : "") + parts[i];
  return out;
}

}  // namespace

SearchPlan PlanSearch(const std::vector<Criterion>& criteria) {
  // Keys form the outer loop, so a date criterion wins over a description criterion wherever it
  // sits in the list. Within one key, the first usable criterion is taken.
  for (const KeyedField& keyed : kKeyedFields) {
    for (std::size_t i = 0; i < criteria.size(); ++i) {
      const Criterion& c = criteria[i];
      if (c.field != keyed.field || c.match == MatchType::kIgnore) continue;
      if (!Offers(InfoOf(c.field).kind, c.match) || BlankRowMeets(c)) continue;
      SearchPlan plan;
      if (!PlanFor(c, &plan)) continue;
      plan.criterion = static_cast<int>(i);
      plan.key = keyed.key;
      return plan;
    }
  }
  // With no usable criterion, criterion stays -1 and every row is read in rowid order.
  return {};
}

ScheduleSearch::ScheduleSearch(Database& db, std::vector<Criterion> criteria)
    : db_(db), criteria_(std::move(criteria)), plan_(PlanSearch(criteria_)) {}

ScheduleSearch::~ScheduleSearch() { sqlite3_finalize(statement_); }

Status ScheduleSearch::Start(Database& db, std::vector<Criterion> criteria,
                             std::unique_ptr<ScheduleSearch>* out) {
  // The plan is computed on the result of ActiveCriteria, so plan_.criterion indexes criteria_,
  // not the caller's list.
  std::unique_ptr<ScheduleSearch> search(new ScheduleSearch(db, ActiveCriteria(criteria)));
  if (search->criteria_.empty())
    return Status::Error(ErrorCode::kOther, std::string(kNoCriteria));
  // On failure `out` is left untouched, and the half-built search is destroyed when this scope
  // ends.
  if (Status s = search->Prepare(); !s.ok()) return s;
  *out = std::move(search);
  return {};
}

Status ScheduleSearch::Prepare() {
  const TableShape& shape = ShapeOf(TableId::kSchedule);
  // Only the rowid, the number and the fields the criteria test are read.
  std::vector<std::string> names = {"rowid", QuoteName("ID")};
  for (const Criterion& c : criteria_) {
    const std::string column = QuoteName(std::string(InfoOf(c.field).column));
    // Columns 0 and 1 hold rowid and ID. Two criteria on one field share a single column: the
    // existing slot is reused, and otherwise a new one is appended.
    int index = -1;
    for (std::size_t k = 0; k < names.size(); ++k)
      if (names[k] == column) index = static_cast<int>(k);
    if (index < 0) {
      index = static_cast<int>(names.size());
      names.push_back(column);
    }
    columns_.push_back(index);
  }
  // The positioning criterion first: it decides when the scan stops.
  if (plan_.criterion >= 0) order_.push_back(plan_.criterion);
  for (int i = 0; i < static_cast<int>(criteria_.size()); ++i)
    if (i != plan_.criterion) order_.push_back(i);

  std::string sql = "SELECT " + Join(names, ",") + " FROM " + QuoteName(shape.label);
  if (plan_.criterion < 0) {
    sql += " ORDER BY rowid";
  } else {
    const KeyShape& key = shape.keys[plan_.key];
    std::vector<std::string> components, blank;
    for (int field : key.fields) {
      const FieldShape& f = shape.fields[field];
      components.push_back(QuoteName(f.name));
      // A blank value is 0 for number fields and '' for text fields, which spells out the key's
      // skip_blank condition.
      blank.push_back(QuoteName(f.name) + (f.kind == FieldKind::kNumber ? "=0" : "=''"));
    }
    // The key's own condition, word for word, so that its partial index serves.
    std::vector<std::string> where;
    if (key.skip_blank) where.push_back("NOT (" + Join(blank, " AND ") + ")");
    // Only the first key component is bound, as ?1; the later components only order the rows.
    if (plan_.from_value) where.push_back(components[0] + ">=?1");
    sql += " INDEXED BY " + QuoteName(shape.IndexName(plan_.key));
    if (!where.empty()) sql += " WHERE " + Join(where, " AND ");
    sql += " ORDER BY " + Join(components, ",") + ",rowid";
  }
  const int rc = sqlite3_prepare_v2(db_.handle(), sql.c_str(), -1, &statement_, nullptr);
  if (rc != SQLITE_OK) return db_.Fail(rc, "search");
  // Binding happens only when the SQL holds ?1. SQLITE_TRANSIENT has SQLite copy the text.
  if (plan_.criterion >= 0 && plan_.from_value) {
    if (IsTextKind(InfoOf(criteria_[plan_.criterion].field).kind)) {
      sqlite3_bind_text(statement_, 1, plan_.start_text.c_str(),
                        static_cast<int>(plan_.start_text.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_int64(statement_, 1, plan_.start_number);
    }
  }
  return {};
}

Status ScheduleSearch::Step(int max_rows, std::vector<Found>* found, bool stop_at_match) {
  // max_rows counts rows read, not matches found.
  for (int n = 0; n < max_rows && !done_; ++n) {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_DONE) {
      done_ = true;
      break;
    }
    if (rc != SQLITE_ROW) {
      done_ = true;
      return db_.Fail(rc, "search");
    }
    ++rows_read_;
    bool all = true;
    for (int i : order_) {
      const Criterion& c = criteria_[i];
      const int column = columns_[i];
      FieldValue value;
      if (IsTextKind(InfoOf(c.field).kind)) {
        // A NULL column returns a null pointer, which is read as empty text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        value.text = std::string_view(text ? text : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
      } else {
        value.number = sqlite3_column_int64(statement_, column);
      }
      if (Matches(c, value)) continue;
      all = false;
      // Only the positioning criterion can end the scan, and only under a plan that stops at the
      // first failure. A failure of any other criterion just skips the row.
      if (i == plan_.criterion && plan_.stop_at_first_failure) done_ = true;
      break;
    }
    if (done_) break;
    if (!all) continue;
    // Columns 0 and 1 are rowid and ID, placed first in Prepare.
    found->push_back({sqlite3_column_int64(statement_, 0),
                      static_cast<std::int32_t>(sqlite3_column_int64(statement_, 1))});
    if (stop_at_match) break;
  }
  // Once the scan is done, later Step calls read nothing because the loop checks done_.
  if (done_) sqlite3_reset(statement_);   // ends its read of the file
  return {};
}

Status SearchAll(Database& db, const std::vector<Criterion>& criteria,
                 std::vector<ScheduleSearch::Found>* found) {
  std::unique_ptr<ScheduleSearch> search;
  if (Status s = ScheduleSearch::Start(db, criteria, &search); !s.ok()) return s;
  // The scan runs in batches of 2^20 rows until it reports done.
  while (!search->Done())
    if (Status s = search->Step(1 << 20, found); !s.ok()) return s;
  return {};
}

Status SearchMarked(Database& db, const std::vector<TaskMarks::Mark>& marks,
                    const std::vector<Criterion>& criteria,
                    std::vector<ScheduleSearch::Found>* found) {
  const std::vector<Criterion> active = ActiveCriteria(criteria);
  if (active.empty()) return Status::Error(ErrorCode::kOther, std::string(kNoCriteria));
  Table<Schedule> schedule(db);
  for (const TaskMarks::Mark& mark : marks) {
    const Status s = schedule.Reget(mark.row);
    // A row that is no longer there is skipped rather than reported as an error.
    if (s.code() == ErrorCode::kNotFound) continue;
    if (!s.ok()) return s;
    // The ID check drops a mark whose row now holds a different task.
    if (schedule.rec.ID == mark.id && MatchesAll(active, schedule.rec))
      found->push_back({mark.row, mark.id});
  }
  return {};
}

}  // namespace vtsk
