#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/status.h"
#include "store/database.h"
#include "store/record_layout.h"

namespace vtsk {

class Store;

// One user's handle on one table: its own record buffer (`rec`) and its own
// position in a key's order. Handles share nothing but the Database, which
// must outlive them. R is one of the twelve record types.
//
// Reading: SetFirst/SetLast/SetAt choose a key and a starting point, then
// Next/Previous read rows in that key's order (ties in a dup key in the
// order the rows were added). Rows are fetched a few at a time, more as a
// walk goes on; a write through the same Database drops what was fetched
// ahead, so a handle never returns a row older than its own writes. Another
// process's write may be seen one fetch later; Put still detects it. A row
// whose number key components are not whole numbers (another tool's write
// into a file not yet converted to the strict layout) is left out of walks
// and counted in Database::UnreadableRows().
template <class R>
class Table {
 public:
  using Key = typename R::Key;

  explicit Table(Database& db);
  explicit Table(Store& store);   // the file that holds R's table
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  R rec;   // the record buffer: every read fills it, Add and Put take it

  // Every field blank/zero. The buffer no longer holds the row last read:
  // Pointer() becomes 0 (so Duplicate compares with every row); the reading
  // position is kept.
  void Clear();
  void SetFirst(Key key);    // before the first row in key order (then Next)
  void SetLast(Key key);     // after the last row (then Previous)
  // At the buffer's key value: Next reads the first row whose key is >= it,
  // Previous the last row whose key is <= it.
  void SetAt(Key key);
  Status Next();             // kNoMoreRows at the end; the buffer keeps its contents
  Status Previous();
  // Reads the row whose key equals the buffer's key fields (kNotFound when
  // none) and positions there in that key's order.
  Status Get(Key key);
  // Inserts the buffer as a new row (texts trimmed and cut to their widths
  // first, in the buffer too). kDuplicateKey when a unique key repeats.
  Status Add();
  // Rewrites the row last read or added. kChangedByAnotherStation when the
  // row was changed or removed since (through any handle or process). The
  // position is left where the row was read.
  Status Put();
  // Removes the row last read. Removing a Schedule row also removes its
  // Scripting and Link rows, whatever path removes it (a trigger in the file).
  Status Delete();
  std::int64_t Count();      // -1 when the count fails
  // Whether another row than Pointer() has the buffer's value in unique key
  // `key`. A value that is all blank in a skip-blank key repeats nothing.
  bool Duplicate(Key key);
  Status RebuildKeys();
  std::int64_t Pointer() const { return pointer_; }   // rowid of the row last read/added; 0 none
  Status Reget(std::int64_t pointer);                 // read that row again

  Database& database() { return *db_; }

 private:
  enum class Mode { kNone, kBeforeFirst, kAfterLast, kAtValue, kOnRow };
  enum Query { kFirst, kLast, kAtOrAfter, kAtOrBefore, kSameAfter, kGreater, kSameBefore, kLess,
               kGet, kDuplicate, kQueryCount };

  Status Step(bool forward);
  bool KeyIsWhole(sqlite3_stmt* statement) const;
  Status Fill(bool forward);
  Status Run(sqlite3_stmt* statement, bool bind_position, bool bind_rowid, std::size_t want,
             bool* exhausted);
  Status KeyStatement(int key, Query query, sqlite3_stmt** out);
  Status Statement(const std::string& sql, sqlite3_stmt** cached);
  void Reposition(int key, Mode mode);
  void PositionFromRecord();
  void BindPosition(sqlite3_stmt* statement);
  void ReadRow(sqlite3_stmt* statement, R& into);
  void BindFields(sqlite3_stmt* statement);
  void Fit();

  Database* db_;
  const RecordLayout<R>* layout_;
  std::int64_t pointer_ = 0;
  std::int64_t version_ = 0;

  int key_ = 0;
  Mode mode_ = Mode::kNone;
  std::vector<std::int64_t> position_numbers_;  // the position's key value,
  std::vector<std::string> position_texts_;     // component by component
  std::int64_t position_rowid_ = 0;

  std::vector<R> batch_;
  std::vector<std::int64_t> batch_rowids_;
  std::vector<std::int64_t> batch_versions_;
  std::size_t batch_size_ = 0;
  std::size_t batch_next_ = 0;
  std::size_t batch_want_ = 1;
  bool batch_forward_ = true;
  std::uint64_t batch_generation_ = 0;

  std::vector<std::array<sqlite3_stmt*, kQueryCount>> key_statements_;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* by_rowid_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
};

extern template class Table<Schedule>;
extern template class Table<Scripting>;
extern template class Table<Todo>;
extern template class Table<Contact>;
extern template class Table<Link>;
extern template class Table<Categories>;
extern template class Table<ContactCategories>;
extern template class Table<Holidays>;
extern template class Table<Configuration>;
extern template class Table<Clipboard>;
extern template class Table<WindowLookup>;
extern template class Table<TagFile>;

}  // namespace vtsk
