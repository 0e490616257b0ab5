/*
 * A cursor over one SQLite table whose row buffer `rec` is read and written in a chosen key order.
 * SetFirst, SetLast, SetAt and Get set a key and a mode. Next and Previous go through Step, which
 * refills a batch through Fill and Run using the key's cached statements, then swaps a batched row
 * into rec and records its rowid (pointer_) and row_version (version_). Add, Put and Delete write
 * through their own cached statements, after Fit cuts the buffer to the field limits. Put matches
 * both rowid and version, so a row changed elsewhere is reported instead of overwritten.
 */
#include "store/table.h"

#include <algorithm>
#include <utility>

#include "store/store.h"
#include "store/text_fit.h"

namespace vtsk {
namespace {

// Rows fetched per query grow from one (the due scan reads one row) to this.
constexpr std::size_t kMaxBatch = 256;

// Returned by Put and Delete while pointer_ is 0: nothing has been read yet, or after Clear or
// Delete.
Status NoRow() { return Status::Error(ErrorCode::kOther, "No row has been read"); }

}  // namespace

// Holds one array of per-query statements for each key, all null, so KeyStatement prepares each
// one only on first use.
template <class R>
Table<R>::Table(Database& db) : db_(&db), layout_(&LayoutOf<R>()) {
  key_statements_.resize(layout_->shape.keys.size());
  for (auto& statements : key_statements_) statements.fill(nullptr);
}

template <class R>
Table<R>::Table(Store& store) : Table(store.For(kTableIdOf<R>)) {}

// Resets the buffer, the row pointer and the version. Every number field is then set to 0 through
// its setter.
template <class R>
void Table<R>::Clear() {
  rec = R{};
  pointer_ = 0;
  version_ = 0;
  // Numbers that are not zero by default (none today) would be cleared here.
  for (const auto& access : layout_->access)
    if (access.set != nullptr) access.set(rec, 0);
}

// Discards the batch and sets the next fetch size back to one row, so later fills read 1, 4, 16,
// 64, then 256 rows. The position vectors get one slot per key component; each component uses
// either the text slot or the number slot.
template <class R>
void Table<R>::Reposition(int key, Mode mode) {
  key_ = key;
  mode_ = mode;
  batch_size_ = batch_next_ = 0;
  batch_want_ = 1;
  const std::size_t n = layout_->shape.keys[key].fields.size();
  position_numbers_.resize(n);
  position_texts_.resize(n);
}

template <class R>
void Table<R>::SetFirst(Key key) {
  Reposition(key, Mode::kBeforeFirst);
}

template <class R>
void Table<R>::SetLast(Key key) {
  Reposition(key, Mode::kAfterLast);
}

// The next Next or Previous starts at the first row at or after (or at or before) the buffer's key
// value.
template <class R>
void Table<R>::SetAt(Key key) {
  Reposition(key, Mode::kAtValue);
  PositionFromRecord();
}

// Copies the buffer's key value (trimmed and cut as stored) into the position.
template <class R>
void Table<R>::PositionFromRecord() {
  const KeyShape& key = layout_->shape.keys[key_];
  for (std::size_t i = 0; i < key.fields.size(); ++i) {
    const int field = key.fields[i];
    const FieldAccess<R>& access = layout_->access[field];
    if (access.text != nullptr) {
      position_texts_[i].assign(rec.*access.text);
      // Cutting the text as stored makes the position compare equal to stored values that were cut
      // when written.
      FitText(position_texts_[i], layout_->shape.fields[field].limit);
    } else {
      position_numbers_[i] = access.get(rec);
    }
  }
}

template <class R>
void Table<R>::BindPosition(sqlite3_stmt* statement) {
  const KeyShape& key = layout_->shape.keys[key_];
  for (std::size_t i = 0; i < key.fields.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    if (layout_->access[key.fields[i]].text != nullptr) {
      sqlite3_bind_text(statement, index, position_texts_[i].data(),
                        static_cast<int>(position_texts_[i].size()), SQLITE_STATIC);
    } else {
      sqlite3_bind_int64(statement, index, position_numbers_[i]);
    }
  }
}

// Field i is read from column kFirstFieldColumn + i; Run and Get read the rowid from column 0 and
// the version from column 1. A NULL text becomes an empty string.
template <class R>
void Table<R>::ReadRow(sqlite3_stmt* statement, R& into) {
  const auto& access = layout_->access;
  for (std::size_t i = 0; i < access.size(); ++i) {
    const int column = kFirstFieldColumn + static_cast<int>(i);
    if (access[i].text != nullptr) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      const int bytes = sqlite3_column_bytes(statement, column);
      if (text == nullptr) {
        (into.*access[i].text).clear();
      } else {
        (into.*access[i].text).assign(text, static_cast<std::size_t>(bytes));
      }
    } else {
      access[i].set(into, sqlite3_column_int64(statement, column));
    }
  }
}

// Number fields are clamped to ±limit: with limit 99999, 123456 becomes 99999 and −200000 becomes
// −99999. Both tests use the original value, so at most one applies. Memos are cut to characters
// only; texts go through FitText.
template <class R>
void Table<R>::Fit() {
  const auto& fields = layout_->shape.fields;
  const auto& access = layout_->access;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    switch (fields[i].kind) {
      case FieldKind::kText:
        FitText(rec.*access[i].text, static_cast<std::size_t>(fields[i].limit));
        break;
      case FieldKind::kMemo:
        CutToCharacters(rec.*access[i].text, static_cast<std::size_t>(fields[i].limit));
        break;
      case FieldKind::kNumber: {
        const std::int64_t value = access[i].get(rec);
        const std::int64_t limit = fields[i].limit;
        if (value > limit) access[i].set(rec, limit);
        if (value < -limit) access[i].set(rec, -limit);
        break;
      }
    }
  }
}

// Field i binds to parameter i + 1. Add binds the new version at n + 1; Put binds the rowid at n +
// 1 and the expected version at n + 2.
template <class R>
void Table<R>::BindFields(sqlite3_stmt* statement) {
  const auto& access = layout_->access;
  for (std::size_t i = 0; i < access.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    if (access[i].text != nullptr) {
      const std::string& text = rec.*access[i].text;
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                        SQLITE_STATIC);
    } else {
      sqlite3_bind_int64(statement, index, access[i].get(rec));
    }
  }
}

// Prepares into the member once; later calls reuse the same statement.
template <class R>
Status Table<R>::Statement(const std::string& sql, sqlite3_stmt** cached) {
  if (*cached != nullptr) return {};
  return db_->Prepare(sql, cached);
}

template <class R>
Status Table<R>::KeyStatement(int key, Query query, sqlite3_stmt** out) {
  // One cached statement per key and query kind; the switch picks that query's SQL from the key's
  // KeySql.
  sqlite3_stmt*& cached = key_statements_[key][query];
  if (cached == nullptr) {
    const KeySql& sql = layout_->sql.keys[key];
    const std::string* text = nullptr;
    switch (query) {
      case kFirst: text = &sql.first; break;
      case kLast: text = &sql.last; break;
      case kAtOrAfter: text = &sql.at_or_after; break;
      case kAtOrBefore: text = &sql.at_or_before; break;
      case kSameAfter: text = &sql.same_after; break;
      case kGreater: text = &sql.greater; break;
      case kSameBefore: text = &sql.same_before; break;
      case kLess: text = &sql.less; break;
      case kGet: text = &sql.get; break;
      case kDuplicate: text = &sql.duplicate; break;
      case kQueryCount: break;
    }
    if (Status s = db_->Prepare(*text, &cached); !s.ok()) return s;
  }
  *out = cached;
  return {};
}

// Whether the row at `statement` holds a whole number in every number
// component of the current key. A text or a fraction there (written into a
// file by another tool) sorts apart from every whole number, so the position
// taken from the row as read (as a whole number) would find the row again
// after itself and a walk would never end; such a row is left out.
template <class R>
bool Table<R>::KeyIsWhole(sqlite3_stmt* statement) const {
  for (const int field : layout_->shape.keys[key_].fields)
    if (layout_->access[field].text == nullptr &&
        sqlite3_column_type(statement, kFirstFieldColumn + field) != SQLITE_INTEGER)
      return false;
  return true;
}

// Appends up to `want` rows of `statement` to the batch.
template <class R>
Status Table<R>::Run(sqlite3_stmt* statement, bool bind_position, bool bind_rowid,
                     std::size_t want, bool* exhausted) {
  if (bind_position) BindPosition(statement);
  if (bind_rowid) {
    const int index = static_cast<int>(layout_->shape.keys[key_].fields.size()) + 1;
    sqlite3_bind_int64(statement, index, position_rowid_);
  }
  *exhausted = false;
  int rc = SQLITE_ROW;
  // Rows left out by KeyIsWhole do not count toward `want`. If the loop stops at `want`, rc is
  // still SQLITE_ROW and `exhausted` stays false.
  while (batch_size_ < want) {
    rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) break;
    if (!KeyIsWhole(statement)) {
      db_->NoteUnreadableRow();
      continue;
    }
    // The batch vectors only ever grow, so their slots (and their strings' storage) are reused on
    // later fills.
    if (batch_.size() <= batch_size_) {
      batch_.resize(batch_size_ + 1);
      batch_rowids_.resize(batch_size_ + 1);
      batch_versions_.resize(batch_size_ + 1);
    }
    batch_rowids_[batch_size_] = sqlite3_column_int64(statement, 0);
    batch_versions_[batch_size_] = sqlite3_column_int64(statement, 1);
    ReadRow(statement, batch_[batch_size_]);
    ++batch_size_;
  }
  sqlite3_reset(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return db_->Fail(rc, "read");
  *exhausted = rc == SQLITE_DONE;
  return {};
}

// The database generation is stored so Step discards this batch once Generation() changes. The
// fetch size grows fourfold per fill, up to kMaxBatch.
template <class R>
Status Table<R>::Fill(bool forward) {
  batch_size_ = batch_next_ = 0;
  batch_forward_ = forward;
  batch_generation_ = db_->Generation();
  const std::size_t want = batch_want_;
  batch_want_ = std::min(batch_want_ * 4, kMaxBatch);
  sqlite3_stmt* statement = nullptr;
  bool exhausted = false;
  switch (mode_) {
    case Mode::kNone:
      return Status::Error(ErrorCode::kOther, "no key order has been set");
    case Mode::kBeforeFirst:
      // Going backward from before the first row, or forward from after the last, leaves the batch
      // empty, so Step reports kNoMoreRows.
      if (!forward) return {};
      if (Status s = KeyStatement(key_, kFirst, &statement); !s.ok()) return s;
      return Run(statement, false, false, want, &exhausted);
    case Mode::kAfterLast:
      if (forward) return {};
      if (Status s = KeyStatement(key_, kLast, &statement); !s.ok()) return s;
      return Run(statement, false, false, want, &exhausted);
    case Mode::kAtValue:
      if (Status s = KeyStatement(key_, forward ? kAtOrAfter : kAtOrBefore, &statement); !s.ok())
        return s;
      return Run(statement, true, false, want, &exhausted);
    // First come the rows with the same key value and a rowid beyond the current row. If those run
    // out, rows with a strictly greater (or smaller) value are appended to the same batch. For
    // example, with want 4 and two remaining rows sharing the key, two come from same_after and up
    // to two from greater.
    case Mode::kOnRow:
      if (Status s = KeyStatement(key_, forward ? kSameAfter : kSameBefore, &statement); !s.ok())
        return s;
      if (Status s = Run(statement, true, true, want, &exhausted); !s.ok()) return s;
      if (!exhausted) return {};
      if (Status s = KeyStatement(key_, forward ? kGreater : kLess, &statement); !s.ok()) return s;
      return Run(statement, true, false, want, &exhausted);
  }
  return {};
}

template <class R>
Status Table<R>::Step(bool forward) {
  // The batch is reused only in the same direction and the same generation. Turning back refetches
  // from the current row.
  const bool usable = batch_next_ < batch_size_ && batch_forward_ == forward &&
                      batch_generation_ == db_->Generation();
  if (!usable) {
    if (Status s = Fill(forward); !s.ok()) return s;
    if (batch_size_ == 0) return Status::Error(ErrorCode::kNoMoreRows, "No more rows");
  }
  const std::size_t i = batch_next_++;
  // Swapping moves the row into rec without a copy. The old buffer lands in the batch slot, which
  // the next fill overwrites.
  std::swap(rec, batch_[i]);
  pointer_ = batch_rowids_[i];
  version_ = batch_versions_[i];
  mode_ = Mode::kOnRow;
  // The cursor is now on this row, so a refill continues just past it in either direction.
  position_rowid_ = pointer_;
  PositionFromRecord();
  return {};
}

template <class R>
Status Table<R>::Next() {
  return Step(true);
}

template <class R>
Status Table<R>::Previous() {
  return Step(false);
}

// Looks up exactly the buffer's key value. If nothing is found, rec and pointer_ are left
// unchanged and the mode stays kAtValue, so a following Next starts at the first row at or after
// that value.
template <class R>
Status Table<R>::Get(Key key) {
  Reposition(key, Mode::kAtValue);
  PositionFromRecord();
  sqlite3_stmt* statement = nullptr;
  if (Status s = KeyStatement(key, kGet, &statement); !s.ok()) return s;
  BindPosition(statement);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    pointer_ = sqlite3_column_int64(statement, 0);
    version_ = sqlite3_column_int64(statement, 1);
    ReadRow(statement, rec);
  }
  sqlite3_reset(statement);
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotFound, "Record Not Found");
  if (rc != SQLITE_ROW) return db_->Fail(rc, "get");
  mode_ = Mode::kOnRow;
  position_rowid_ = pointer_;
  return {};
}

template <class R>
Status Table<R>::Add() {
  // Fit changes the buffer in place, so after Add the buffer holds the values as stored.
  Fit();
  if (Status s = Statement(layout_->sql.insert, &insert_); !s.ok()) return s;
  BindFields(insert_);
  const std::int64_t version = db_->NewRowVersion();
  sqlite3_bind_int64(insert_, static_cast<int>(layout_->access.size()) + 1, version);
  const int rc = sqlite3_step(insert_);
  sqlite3_reset(insert_);
  // The write is noted even when the step failed.
  db_->NoteWrite();
  if (rc != SQLITE_DONE) return db_->Fail(rc, "add");
  // The cursor's mode and position are not changed by Add; only pointer_ and version_ now name the
  // new row.
  pointer_ = sqlite3_last_insert_rowid(db_->handle());
  version_ = version;
  return {};
}

template <class R>
Status Table<R>::Put() {
  if (pointer_ == 0) return NoRow();
  Fit();
  if (Status s = Statement(layout_->sql.update, &update_); !s.ok()) return s;
  BindFields(update_);
  const int n = static_cast<int>(layout_->access.size());
  sqlite3_bind_int64(update_, n + 1, pointer_);
  sqlite3_bind_int64(update_, n + 2, version_);
  const int rc = sqlite3_step(update_);
  sqlite3_reset(update_);
  db_->NoteWrite();
  if (rc != SQLITE_DONE) return db_->Fail(rc, "put");
  // The update matches rowid and version together. No change means the row is gone or its version
  // differs, and both are reported as a change by another station.
  if (sqlite3_changes(db_->handle()) == 0)
    return Status::Error(ErrorCode::kChangedByAnotherStation,
                         "This record was changed by another station.");
  // version_ is the version the next Put of this buffer expects.
  ++version_;
  return {};
}

template <class R>
Status Table<R>::Delete() {
  if (pointer_ == 0) return NoRow();
  if (Status s = Statement(layout_->sql.remove, &remove_); !s.ok()) return s;
  sqlite3_bind_int64(remove_, 1, pointer_);
  const int rc = sqlite3_step(remove_);
  sqlite3_reset(remove_);
  db_->NoteWrite();
  if (rc != SQLITE_DONE) return db_->Fail(rc, "delete");
  const bool removed = sqlite3_changes(db_->handle()) > 0;
  // pointer_ is cleared whether or not a row was removed, so a second Delete returns NoRow.
  pointer_ = 0;
  if (!removed) return Status::Error(ErrorCode::kNotFound, "Record Not Found");
  return {};
}

// Returns −1 when the statement cannot be prepared or stepped.
template <class R>
std::int64_t Table<R>::Count() {
  if (!Statement(layout_->sql.count, &count_).ok()) return -1;
  std::int64_t count = -1;
  const int rc = sqlite3_step(count_);
  if (rc == SQLITE_ROW) count = sqlite3_column_int64(count_, 0);
  sqlite3_reset(count_);
  if (rc != SQLITE_ROW) db_->Fail(rc, "count");
  return count;
}

// Binds the buffer's key value, with texts cut as stored, and then pointer_ after the components.
// A row from the duplicate query means the value is already taken. Errors give false.
template <class R>
bool Table<R>::Duplicate(Key key) {
  sqlite3_stmt* statement = nullptr;
  if (!KeyStatement(key, kDuplicate, &statement).ok()) return false;
  const KeyShape& shape = layout_->shape.keys[key];
  std::vector<std::string> texts(shape.fields.size());
  for (std::size_t i = 0; i < shape.fields.size(); ++i) {
    const int field = shape.fields[i];
    const FieldAccess<R>& access = layout_->access[field];
    const int index = static_cast<int>(i) + 1;
    if (access.text != nullptr) {
      texts[i] = rec.*access.text;
      FitText(texts[i], layout_->shape.fields[field].limit);
      sqlite3_bind_text(statement, index, texts[i].data(), static_cast<int>(texts[i].size()),
                        SQLITE_STATIC);
    } else {
      sqlite3_bind_int64(statement, index, access.get(rec));
    }
  }
  sqlite3_bind_int64(statement, static_cast<int>(shape.fields.size()) + 1, pointer_);
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_->Fail(rc, "duplicate");
  return rc == SQLITE_ROW;
}

// Rebuilds every index of the table, which repairs keys that disagree with the table's rows.
template <class R>
Status Table<R>::RebuildKeys() {
  db_->NoteWrite();
  return db_->Exec("REINDEX " + QuoteName(layout_->shape.label));
}

// Reads a row by rowid. If it is missing, pointer_ and the position are left as they were. On
// success the cursor sits on that row in the current key, so Next and Previous continue from it.
template <class R>
Status Table<R>::Reget(std::int64_t pointer) {
  if (Status s = Statement(layout_->sql.select_by_rowid, &by_rowid_); !s.ok()) return s;
  sqlite3_bind_int64(by_rowid_, 1, pointer);
  const int rc = sqlite3_step(by_rowid_);
  if (rc == SQLITE_ROW) {
    version_ = sqlite3_column_int64(by_rowid_, 1);
    ReadRow(by_rowid_, rec);
  }
  sqlite3_reset(by_rowid_);
  if (rc == SQLITE_DONE) return Status::Error(ErrorCode::kNotFound, "Record Not Found");
  if (rc != SQLITE_ROW) return db_->Fail(rc, "reget");
  pointer_ = pointer;
  Reposition(key_, Mode::kOnRow);
  position_rowid_ = pointer_;
  PositionFromRecord();
  return {};
}

// The members are defined only in this file, so only these record types can use Table.
template class Table<Schedule>;
template class Table<Scripting>;
template class Table<Todo>;
template class Table<Contact>;
template class Table<Link>;
template class Table<Categories>;
template class Table<ContactCategories>;
template class Table<Holidays>;
template class Table<Configuration>;
template class Table<Clipboard>;
template class Table<WindowLookup>;
template class Table<TagFile>;

}  // namespace vtsk
