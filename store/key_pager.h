#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"
#include "store/database.h"
#include "store/record_layout.h"

namespace vtsk {

// A row as a page holds it: where it is (rowid), the version Put checks, and
// its fields.
template <class R>
struct KeyedRow {
  std::int64_t rowid = 0;
  std::int64_t version = 0;
  R rec;
};

// Reads one key's order of a table a page at a time, from any key value or
// row, forward or backward, without walking the rows in between: each read
// is one index seek and `limit` steps. Optionally limited to a range, the
// rows whose leading `range_fields` key components equal those of a record
// (a list page such as "all tasks of one category").
//
// Pages read backward come in backward order (nearest first). Rows of a
// skip-blank key whose components are all blank are never met. Nothing is
// kept between calls but prepared statements (owned by the Database, which
// must outlive the pager), so a page always reflects the file as it is now
// and a row deleted meanwhile is simply not there.
template <class R>
class KeyPager {
 public:
  using Key = typename R::Key;

  KeyPager(Database& db, Key key, const R& range = R{}, int range_fields = 0);

  Key key() const { return key_; }
  Database& database() { return *db_; }

  Status First(std::size_t limit, std::vector<KeyedRow<R>>* out);
  Status Last(std::size_t limit, std::vector<KeyedRow<R>>* out);
  // Rows whose key value is >= the key value of `at` (forward) or < it
  // (backward): where a locator lands, and what lies above it.
  Status AtOrAfter(const R& at, std::size_t limit, std::vector<KeyedRow<R>>* out);
  Status Before(const R& at, std::size_t limit, std::vector<KeyedRow<R>>* out);
  // Rows strictly after / before `row` in (key value, rowid) order. `row`
  // itself need not exist any more.
  Status After(const KeyedRow<R>& row, std::size_t limit, std::vector<KeyedRow<R>>* out);
  Status BeforeRow(const KeyedRow<R>& row, std::size_t limit, std::vector<KeyedRow<R>>* out);

  // Rows in the range; -1 when the count fails. Costs a walk of the index
  // range: for a status line, not for every page.
  std::int64_t Count();
  // How many rows of the range come before `row`: its exact index. Costs a
  // walk of the index up to the row.
  std::int64_t CountBefore(const KeyedRow<R>& row);
  // Roughly where `at` lies in the range, 0 (first) to 1 (last), from the
  // first key component after the range and the range's first and last
  // values: three index seeks, whatever the table's size. Evenly spread
  // values give a close figure; 0 for an empty range.
  double Estimate(const R& at);

 private:
  enum Query { kFirst, kLast, kAtOrAfter, kLess, kSameAfter, kGreater, kSameBefore,
               kCount, kCountLess, kCountSameBefore, kQueryCount };
  struct Statement {
    std::string sql;
    bool binds_value = false;   // ?1..?n the key value of the position
    bool binds_rowid = false;   // the position's rowid
    bool binds_limit = false;   // the page size, last
  };

  Status Read(Query query, const R* at, std::int64_t rowid, std::size_t limit,
              std::vector<KeyedRow<R>>* out);
  std::int64_t CountOf(Query query, const R* at, std::int64_t rowid);
  Status Prepare(Query query, const R* at, std::int64_t rowid, std::size_t limit,
                 sqlite3_stmt** out);
  void BindText(sqlite3_stmt* statement, int index, const std::string& text);

  Database* db_;
  const RecordLayout<R>* layout_;
  Key key_;
  R range_;
  int range_fields_;
  std::vector<Statement> statements_;
  std::vector<std::string> bound_texts_;   // kept alive while a statement runs
};

}  // namespace vtsk
