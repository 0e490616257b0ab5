#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace vtsk {

// One row of a list: where it is, the texts of its cells, and its key
// position (opaque: the source reads on from it).
struct ListRow {
  std::int64_t rowid = 0;
  std::vector<std::string> cells;
  std::shared_ptr<const void> position;
};

// The rows of one list page (one table, one key order, maybe a range), read
// a page at a time from anywhere. Pages read backward come nearest first.
// Qt-free; TableRowSource<R> is the one over the store.
class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual Status First(std::size_t n, std::vector<ListRow>* out) = 0;
  virtual Status Last(std::size_t n, std::vector<ListRow>* out) = 0;
  virtual Status After(const ListRow& row, std::size_t n, std::vector<ListRow>* out) = 0;
  virtual Status Before(const ListRow& row, std::size_t n, std::vector<ListRow>* out) = 0;
  // The locator: rows from the first whose leading key value is at or after
  // `text` (forward), or before it (backward).
  virtual Status LocateAfter(std::string_view text, std::size_t n, std::vector<ListRow>* out) = 0;
  virtual Status LocateBefore(std::string_view text, std::size_t n,
                              std::vector<ListRow>* out) = 0;
  // The row now stored at `rowid` (found = false when it is gone or outside
  // the page's range).
  virtual Status Row(std::int64_t rowid, ListRow* out, bool* found) = 0;
  // True once after another connection or this one wrote to the file.
  virtual bool Changed() = 0;
  virtual std::int64_t Count() = 0;
};

}  // namespace vtsk
