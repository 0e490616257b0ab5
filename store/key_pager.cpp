/*
 * Pages the rows of a record type R through one of its keys, in key order with rowid breaking
 * ties. The constructor builds the SQL once for every query the pager needs on the key's index:
 * first, last, at-or-after, before, after or before a given row, and counts. Any leading range
 * fields are fixed as equalities. Prepare takes the cached statement from Database and binds the
 * key values, rowid, limit and range values. Read and CountOf then step it and reset it. After and
 * BeforeRow chain two queries so that paging resumes exactly past a row, even among duplicate
 * keys.
 */
#include "store/key_pager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "store/text_fit.h"

namespace vtsk {
namespace {

std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// The first bytes of a text as a number that orders as NOCASE does, for
// interpolating between two texts.
double TextWeight(const std::string& text) {
  double weight = 0;
  double scale = 1;
  // Only the first four bytes count, each lowered and worth 1/256 of the one before, with missing
  // bytes counting 0. "Ab" gives 97/256 + 98/65536 ≈ 0.3804, the same as "ab".
  for (std::size_t i = 0; i < 4; ++i) {
    scale /= 256;
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    weight += scale * std::tolower(c);
  }
  return weight;
}

}  // namespace

template <class R>
KeyPager<R>::KeyPager(Database& db, Key key, const R& range, int range_fields)
    : db_(&db), layout_(&LayoutOf<R>()), key_(key), range_(range) {
  const TableShape& shape = layout_->shape;
  const KeyShape& key_shape = shape.keys[key];
  const int n = static_cast<int>(key_shape.fields.size());
  // A negative count fixes no field, and a count above the key's length fixes all of them.
  range_fields_ = std::clamp(range_fields, 0, n);

  std::vector<std::string> names, columns, marks, up, down, equal;
  for (const FieldShape& field : shape.fields) columns.push_back(QuoteName(field.name));
  // Parameters ?1..?n carry the position's key values, in the order of the key's fields.
  for (int i = 0; i < n; ++i) {
    const std::string name = QuoteName(shape.fields[key_shape.fields[i]].name);
    names.push_back(name);
    marks.push_back("?" + std::to_string(i + 1));
    up.push_back(name);
    down.push_back(name + " DESC");
    equal.push_back(name + "=?" + std::to_string(i + 1));
  }
  // Ending the order on rowid makes it total, so rows with equal keys have a fixed order that
  // kSameAfter and kSameBefore can resume in.
  up.push_back("rowid");
  down.push_back("rowid DESC");

  // Range values follow the position's value, its rowid and the limit.
  const int range_first = n + 3;
  std::vector<std::string> fixed;
  // A skip-blank key leaves out rows whose key fields are all blank (0 for numbers, '' for text),
  // so such rows never appear in a page or a count.
  if (key_shape.skip_blank) {
    std::vector<std::string> blank;
    for (int field : key_shape.fields)
      blank.push_back(QuoteName(shape.fields[field].name) +
                      (shape.fields[field].kind == FieldKind::kNumber ? "=0" : "=''"));
    fixed.push_back("NOT (" + Join(blank, " AND ") + ")");
  }
  for (int i = 0; i < range_fields_; ++i)
    fixed.push_back(names[i] + "=?" + std::to_string(range_first + i));

  // The row-value comparison (A,B)>=(?1,?2) is lexicographic like the ORDER BY, so it starts at
  // the first row whose key reaches the position.
  const std::string tuple = "(" + Join(names, ",") + ")";
  const std::string value = "(" + Join(marks, ",") + ")";
  const std::string rowid = "?" + std::to_string(n + 1);
  const std::string limit = " LIMIT ?" + std::to_string(n + 2);
  // INDEXED BY makes SQLite use the key's index or fail to prepare the statement; it never falls
  // back to another plan.
  const std::string from = " FROM " + QuoteName(shape.label) + " INDEXED BY " +
                           QuoteName(shape.IndexName(key));
  // Columns are rowid, row_version, then every field in shape order; Read maps them by that order
  // from kFirstFieldColumn.
  const std::string select = "SELECT rowid,row_version," + Join(columns, ",") + from;
  const std::string count = "SELECT count(*)" + from;
  auto where = [&](const std::string& condition) {
    std::vector<std::string> all = fixed;
    if (!condition.empty()) all.push_back(condition);
    return all.empty() ? std::string() : " WHERE " + Join(all, " AND ");
  };
  const std::string forward = " ORDER BY " + Join(up, ",");
  const std::string backward = " ORDER BY " + Join(down, ",");
  const std::string same = Join(equal, " AND ");

  // Each entry holds its SQL and then whether it binds the position's key value, its rowid and the
  // limit.
  statements_.resize(kQueryCount);
  statements_[kFirst] = {select + where("") + forward + limit, false, false, true};
  statements_[kLast] = {select + where("") + backward + limit, false, false, true};
  statements_[kAtOrAfter] = {select + where(tuple + ">=" + value) + forward + limit, true, false,
                             true};
  // Descending order with a limit takes the rows nearest the position first, so the caller gets
  // them in reverse key order.
  statements_[kLess] = {select + where(tuple + "<" + value) + backward + limit, true, false, true};
  // Split at the position's own key value so that each query is one narrow
  // index range (see table_sql.cpp).
  statements_[kSameAfter] = {select + where(same + " AND rowid>" + rowid) + forward + limit, true,
                             true, true};
  // Together with kSameAfter, this completes "strictly after a row": first the rows with the same
  // key and a higher rowid, then the rows with higher keys.
  statements_[kGreater] = {select + where(tuple + ">" + value) + forward + limit, true, false,
                           true};
  statements_[kSameBefore] = {select + where(same + " AND rowid<" + rowid) + backward + limit,
                              true, true, true};
  // Counts bind no limit. kCountLess plus kCountSameBefore give the number of rows ahead of a row.
  statements_[kCount] = {count + where(""), false, false, false};
  statements_[kCountLess] = {count + where(tuple + "<" + value), true, false, false};
  statements_[kCountSameBefore] = {count + where(same + " AND rowid<" + rowid), true, true,
                                   false};
}

template <class R>
void KeyPager<R>::BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

template <class R>
Status KeyPager<R>::Prepare(Query query, const R* at, std::int64_t rowid, std::size_t limit,
                            sqlite3_stmt** out) {
  const Statement& statement = statements_[query];
  if (Status s = db_->Prepare(statement.sql, out); !s.ok()) return s;
  // The statement is cached and shared by SQL text, so values left by a previous call are cleared
  // (set to NULL) before binding.
  sqlite3_clear_bindings(*out);
  const KeyShape& key_shape = layout_->shape.keys[key_];
  const int n = static_cast<int>(key_shape.fields.size());
  auto bind_component = [&](const R& rec, int i, int index) {
    const int field = key_shape.fields[i];
    const FieldAccess<R>& access = layout_->access[field];
    if (access.text != nullptr) {
      std::string text = rec.*access.text;
      FitText(text, static_cast<std::size_t>(layout_->shape.fields[field].limit));
      BindText(*out, index, text);
    } else {
      sqlite3_bind_int64(*out, index, access.get(rec));
    }
  };
  // First, Last and Count pass no position and bind no value.
  if (statement.binds_value && at != nullptr)
    for (int i = 0; i < n; ++i) bind_component(*at, i, i + 1);
  if (statement.binds_rowid) sqlite3_bind_int64(*out, n + 1, rowid);
  // The size_t limit is capped at INT64_MAX so a very large request cannot wrap to a negative
  // LIMIT.
  if (statement.binds_limit)
    sqlite3_bind_int64(*out, n + 2, static_cast<std::int64_t>(std::min<std::size_t>(
                                        limit, static_cast<std::size_t>(INT64_MAX))));
  // Every query starts with the fixed conditions, so range values are always bound, from n+3 on.
  for (int i = 0; i < range_fields_; ++i) bind_component(range_, i, n + 3 + i);
  return {};
}

template <class R>
Status KeyPager<R>::Read(Query query, const R* at, std::int64_t rowid, std::size_t limit,
                         std::vector<KeyedRow<R>>* out) {
  // Returns before touching the database. After and BeforeRow rely on this when their first query
  // already filled the page.
  if (limit == 0) return {};
  sqlite3_stmt* statement = nullptr;
  if (Status s = Prepare(query, at, rowid, limit, &statement); !s.ok()) return s;
  const auto& access = layout_->access;
  // One allocation for the page (a page is at most a few hundred rows).
  out->reserve(out->size() + std::min<std::size_t>(limit, 1024));
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    KeyedRow<R>& row = out->emplace_back();
    row.rowid = sqlite3_column_int64(statement, 0);
    row.version = sqlite3_column_int64(statement, 1);
    for (std::size_t i = 0; i < access.size(); ++i) {
      const int column = kFirstFieldColumn + static_cast<int>(i);
      if (access[i].text != nullptr) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        // A NULL text leaves the field as it was in the freshly made row.
        if (text != nullptr)
          (row.rec.*access[i].text)
              .assign(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
      } else {
        // Number fields read as int64; a NULL reads as 0.
        access[i].set(row.rec, sqlite3_column_int64(statement, column));
      }
    }
  }
  // Reset on every path frees the shared statement for the next caller. On failure, rows already
  // appended stay in out.
  sqlite3_reset(statement);
  if (rc != SQLITE_DONE) return db_->Fail(rc, "read a page");
  return {};
}

template <class R>
std::int64_t KeyPager<R>::CountOf(Query query, const R* at, std::int64_t rowid) {
  sqlite3_stmt* statement = nullptr;
  // Gives -1 when preparing or stepping fails; Fail also records the error and notes corruption.
  if (!Prepare(query, at, rowid, 0, &statement).ok()) return -1;
  std::int64_t count = -1;
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) count = sqlite3_column_int64(statement, 0);
  sqlite3_reset(statement);
  if (rc != SQLITE_ROW) db_->Fail(rc, "count");
  return count;
}

template <class R>
Status KeyPager<R>::First(std::size_t limit, std::vector<KeyedRow<R>>* out) {
  return Read(kFirst, nullptr, 0, limit, out);
}

template <class R>
Status KeyPager<R>::Last(std::size_t limit, std::vector<KeyedRow<R>>* out) {
  return Read(kLast, nullptr, 0, limit, out);
}

template <class R>
Status KeyPager<R>::AtOrAfter(const R& at, std::size_t limit, std::vector<KeyedRow<R>>* out) {
  return Read(kAtOrAfter, &at, 0, limit, out);
}

template <class R>
Status KeyPager<R>::Before(const R& at, std::size_t limit, std::vector<KeyedRow<R>>* out) {
  return Read(kLess, &at, 0, limit, out);
}

template <class R>
Status KeyPager<R>::After(const KeyedRow<R>& row, std::size_t limit,
                          std::vector<KeyedRow<R>>* out) {
  // Only rows appended by this call are counted. With limit 10 and 3 rows sharing the key after
  // row.rowid, the kGreater query asks for 7.
  const std::size_t start = out->size();
  if (Status s = Read(kSameAfter, &row.rec, row.rowid, limit, out); !s.ok()) return s;
  const std::size_t got = out->size() - start;
  return Read(kGreater, &row.rec, 0, limit - got, out);
}

template <class R>
Status KeyPager<R>::BeforeRow(const KeyedRow<R>& row, std::size_t limit,
                              std::vector<KeyedRow<R>>* out) {
  const std::size_t start = out->size();
  if (Status s = Read(kSameBefore, &row.rec, row.rowid, limit, out); !s.ok()) return s;
  const std::size_t got = out->size() - start;
  return Read(kLess, &row.rec, 0, limit - got, out);
}

template <class R>
std::int64_t KeyPager<R>::Count() {
  return CountOf(kCount, nullptr, 0);
}

template <class R>
std::int64_t KeyPager<R>::CountBefore(const KeyedRow<R>& row) {
  // The row's index in key order: rows with a smaller key plus rows with the same key and a
  // smaller rowid. Gives -1 if either count fails.
  const std::int64_t less = CountOf(kCountLess, &row.rec, 0);
  const std::int64_t same = CountOf(kCountSameBefore, &row.rec, row.rowid);
  if (less < 0 || same < 0) return -1;
  return less + same;
}

template <class R>
double KeyPager<R>::Estimate(const R& at) {
  std::vector<KeyedRow<R>> ends;
  // An empty range gives 0. A single row appears in both reads, so high equals low and the result
  // is again 0.
  if (!First(1, &ends).ok() || !Last(1, &ends).ok() || ends.size() < 2) return 0;
  const KeyShape& key_shape = layout_->shape.keys[key_];
  // The first component that varies inside the range decides.
  const int i = std::min<int>(range_fields_, static_cast<int>(key_shape.fields.size()) - 1);
  // With range_fields 1 on a three-field key, component 1 is weighed. When every component is
  // fixed, the last one is used.
  const int field = key_shape.fields[i];
  const FieldAccess<R>& access = layout_->access[field];
  auto weight = [&](const R& rec) {
    if (access.text != nullptr) return TextWeight(rec.*access.text);
    return static_cast<double>(access.get(rec));
  };
  const double low = weight(ends[0].rec);
  const double high = weight(ends[1].rec);
  if (high <= low) return 0;
  // With numbers, low 100, high 300 and position 250 give 0.75. A position outside the ends is
  // clamped to 0 or 1.
  return std::clamp((weight(at) - low) / (high - low), 0.0, 1.0);
}

// The template is defined only in this file, so KeyPager works only for the record types
// instantiated here.
template class KeyPager<Schedule>;
template class KeyPager<Scripting>;
template class KeyPager<Todo>;
template class KeyPager<Contact>;
template class KeyPager<Link>;
template class KeyPager<Categories>;
template class KeyPager<ContactCategories>;
template class KeyPager<Holidays>;
template class KeyPager<Configuration>;
template class KeyPager<Clipboard>;
template class KeyPager<WindowLookup>;
template class KeyPager<TagFile>;

}  // namespace vtsk
