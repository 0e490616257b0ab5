/*
 * Serves one list page from a KeyPager over Table<R>. Each read fills the shared page_ buffer, and
 * Convert wraps every KeyedRow<R> as a ListRow whose opaque position is a shared copy of it.
 * After, Before and CellsOf later cast that position back, so a ListRow given to this source must
 * have come from it. Row rereads a single record by rowid and keeps it only when InRange accepts
 * it. Located turns locator text into a key record for the locator reads. Changed defers to a
 * ChangeWatch on the same database.
 */
#pragma once

#include <charconv>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/list/row_source.h"
#include "store/change_watch.h"
#include "store/key_pager.h"
#include "store/table.h"
#include "store/text_fit.h"

namespace vtsk {

// The text of one list cell from a record.
template <class R>
using CellText = std::function<std::string(const R&)>;

// A list page over table R in key `key`, limited to rows whose first
// `range_fields` key components equal those of `range`. Rows keep no memos.
template <class R>
class TableRowSource final : public RowSource {
 public:
  using Key = typename R::Key;
  // Sets the leading varying key component from the locator text; by
  // default a text component takes the text and a number its digits.
  using Locate = std::function<void(R&, std::string_view)>;

  TableRowSource(Database& db, Key key, std::vector<CellText<R>> cells, R range = R{},
                 int range_fields = 0, Locate locate = {})
      : db_(db),
        key_(key),
        pager_(db, key, range, range_fields),
        cells_(std::move(cells)),
        range_(std::move(range)),
        range_fields_(range_fields),
        locate_(std::move(locate)),
        watch_(db) {}

  Status First(std::size_t n, std::vector<ListRow>* out) override {
    // The pager fills page_, and Convert moves the rows out and empties it again.
    return Convert(pager_.First(n, &page_), out);
  }
  Status Last(std::size_t n, std::vector<ListRow>* out) override {
    return Convert(pager_.Last(n, &page_), out);
  }
  Status After(const ListRow& row, std::size_t n, std::vector<ListRow>* out) override {
    return Convert(pager_.After(PositionOf(row), n, &page_), out);
  }
  Status Before(const ListRow& row, std::size_t n, std::vector<ListRow>* out) override {
    // Reads before a row's own position with BeforeRow, while LocateBefore passes a built record
    // to Before.
    return Convert(pager_.BeforeRow(PositionOf(row), n, &page_), out);
  }
  Status LocateAfter(std::string_view text, std::size_t n, std::vector<ListRow>* out) override {
    return Convert(pager_.AtOrAfter(Located(text), n, &page_), out);
  }
  Status LocateBefore(std::string_view text, std::size_t n, std::vector<ListRow>* out) override {
    return Convert(pager_.Before(Located(text), n, &page_), out);
  }
  Status Row(std::int64_t rowid, ListRow* out, bool* found) override {
    *found = false;
    Table<R> table(db_);
    const Status s = table.Reget(rowid);
    // A missing rowid is not an error: the call succeeds and found stays false.
    if (s.code() == ErrorCode::kNotFound) return {};
    if (!s.ok()) return s;
    if (!InRange(table.rec)) return {};
    KeyedRow<R> row{rowid, 0, std::move(table.rec)};
    *out = Make(std::move(row));
    *found = true;
    return {};
  }
  bool Changed() override { return watch_.Changed(); }
  std::vector<std::string> CellsOf(const ListRow& row) override {
    std::vector<std::string> cells;
    cells.reserve(cells_.size());
    for (const CellText<R>& cell : cells_) cells.push_back(cell(PositionOf(row).rec));
    return cells;
  }
  std::int64_t Count() override { return pager_.Count(); }

 private:
  // The position must be non-null and made by Make of this R, because the cast is unchecked.
  static const KeyedRow<R>& PositionOf(const ListRow& row) {
    return *static_cast<const KeyedRow<R>*>(row.position.get());
  }

  ListRow Make(KeyedRow<R> row) {
    ListRow list_row;
    list_row.rowid = row.rowid;
    // Memos are not needed to read on from a row nor (by any list) to show
    // it; drop them to keep the window of rows small.
    const auto& layout = LayoutOf<R>();
    // Empties the text of every memo field in the record.
    for (std::size_t i = 0; i < layout.shape.fields.size(); ++i)
      if (layout.shape.fields[i].kind == FieldKind::kMemo) (row.rec.*layout.access[i].text).clear();
    list_row.position = std::make_shared<const KeyedRow<R>>(std::move(row));
    return list_row;
  }

  Status Convert(const Status& status, std::vector<ListRow>* out) {
    if (status.ok()) {
      // Appends without clearing out, so rows already in it stay, such as the anchor ShowAround
      // puts first.
      out->reserve(out->size() + page_.size());
      for (KeyedRow<R>& row : page_) out->push_back(Make(std::move(row)));
    }
    // Cleared on failure too, so a failed read leaves nothing for the next one.
    page_.clear();
    return status;
  }

  // Whether `rec` lies in the page's range (and is met by the key at all).
  bool InRange(const R& rec) const {
    const auto& layout = LayoutOf<R>();
    const KeyShape& key = layout.shape.keys[key_];
    bool all_blank = true;
    for (std::size_t i = 0; i < key.fields.size(); ++i) {
      const FieldAccess<R>& access = layout.access[key.fields[i]];
      // A text component is blank when empty, and a number component when zero.
      const bool blank = access.text != nullptr ? (rec.*access.text).empty() : access.get(rec) == 0;
      all_blank = all_blank && blank;
      // Only the first range_fields_ components must match `range_`, but every component counts
      // towards all_blank.
      if (static_cast<int>(i) >= range_fields_) continue;
      if (access.text != nullptr) {
        // Text compares case-insensitively, byte by byte, with std::tolower.
        if (!SameNoCase(rec.*access.text, range_.*access.text)) return false;
      } else if (access.get(rec) != access.get(range_)) {
        return false;
      }
    }
    // Keys that skip blank records never hold one whose components are all blank, so such a record
    // counts as outside the page.
    return !(key.skip_blank && all_blank);
  }

  static bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(a[i])) !=
          std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  }

  R Located(std::string_view text) const {
    // Starts from `range_`, so the fixed leading components stay set and only the next one varies.
    R at = range_;
    if (locate_) {
      locate_(at, text);
      return at;
    }
    const auto& layout = LayoutOf<R>();
    const KeyShape& key = layout.shape.keys[key_];
    // When the range fixes the whole key, the locator text changes nothing.
    if (range_fields_ >= static_cast<int>(key.fields.size())) return at;
    const FieldAccess<R>& access = layout.access[key.fields[range_fields_]];
    if (access.text != nullptr) {
      at.*access.text = std::string(text);
    } else {
      std::int64_t number = 0;
      // Reads leading digits and an optional minus, e.g. "42ab" gives 42. Text with no leading
      // number leaves 0.
      std::from_chars(text.data(), text.data() + text.size(), number);
      access.set(at, number);
    }
    return at;
  }

  Database& db_;
  Key key_;
  KeyPager<R> pager_;
  std::vector<CellText<R>> cells_;
  R range_;
  int range_fields_;
  Locate locate_;
  ChangeWatch watch_;
  std::vector<KeyedRow<R>> page_;
};

}  // namespace vtsk
