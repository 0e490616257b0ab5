/*
 * Holds a deque of rows read from a RowSource, at most four pages, with at_start_ and at_end_
 * saying whether the window touches the table's ends. The Show calls rebuild the window through
 * Replace, which resets the model. fetchMore and FetchBackward read a page at one end and trim the
 * other end down to max_rows_. Every source status passes through Check, which keeps the error and
 * emits readFailed. SetPageSize and SetFirstPageSize must precede the Show calls, and SetSource
 * must precede them too.
 */
#include "shell/list/record_list_model.h"

#include <algorithm>

namespace vtsk {

RecordListModel::RecordListModel(std::vector<QString> headings, std::vector<bool> right_aligned,
                                 QObject* parent)
    : QAbstractTableModel(parent),
      headings_(std::move(headings)),
      right_aligned_(std::move(right_aligned)) {
  // Gives one flag per heading: missing flags mean left aligned, and extra ones are dropped.
  right_aligned_.resize(headings_.size(), false);
}

void RecordListModel::SetPageSize(std::size_t page, std::size_t above) {
  // The page is at least 1, and the cap is four pages, e.g. a page of 10 keeps at most 40 rows.
  page_ = std::max<std::size_t>(page, 1);
  above_ = above;
  max_rows_ = 4 * page_;
}

void RecordListModel::SetSource(RowSource* source) {
  source_ = source;
  // Both end flags are set, so canFetchMore and FetchBackward read nothing until a Show call.
  Replace({}, {}, true, true);
}

RecordListModel::Entry RecordListModel::MakeEntry(ListRow row) const {
  Entry entry;
  entry.row = std::move(row);
  return entry;
}

bool RecordListModel::Check(const Status& status) {
  if (status.ok()) return true;
  last_error_ = status;
  emit readFailed();
  return false;
}

void RecordListModel::Replace(std::vector<ListRow> before_backward, std::vector<ListRow> after,
                              bool at_start, bool at_end) {
  beginResetModel();
  rows_.clear();
  // The count restarts with each rebuild.
  rows_read_ = before_backward.size() + after.size();
  // Rows read backward come nearest first, so pushing each to the front restores table order, e.g.
  // [c, b, a] becomes a, b, c.
  for (ListRow& row : before_backward) rows_.push_front(MakeEntry(std::move(row)));
  for (ListRow& row : after) rows_.push_back(MakeEntry(std::move(row)));
  at_start_ = at_start;
  at_end_ = at_end;
  endResetModel();
}

Status RecordListModel::ShowFirst() {
  std::vector<ListRow> rows;
  if (source_ == nullptr) return {};
  // A screenful is capped at a page, e.g. 54 rows with a page of 256 reads 54, and 0 reads 256.
  const std::size_t n = first_page_ > 0 ? std::min(first_page_, page_) : page_;
  const Status s = source_->First(n, &rows);
  if (!Check(s)) return s;
  // A short read means the table ended inside it.
  const bool end = rows.size() < n;
  Replace({}, std::move(rows), true, end);
  return {};
}

Status RecordListModel::ShowLast() {
  std::vector<ListRow> rows;
  if (source_ == nullptr) return {};
  const Status s = source_->Last(page_, &rows);
  if (!Check(s)) return s;
  const bool start = rows.size() < page_;
  // The rows are placed as if read backward, nearest the table's end first, so the window ends at
  // the last row.
  Replace(std::move(rows), {}, start, true);
  return {};
}

Status RecordListModel::ShowAt(std::string_view text, int* row) {
  *row = -1;
  if (source_ == nullptr) return {};
  std::vector<ListRow> before, after;
  Status s = source_->LocateBefore(text, above_, &before);
  if (s.ok()) s = source_->LocateAfter(text, page_, &after);
  if (!Check(s)) return s;
  // Fewer than above_ rows before the text means the table's start is inside the window.
  const bool start = before.size() < above_;
  const bool end = after.size() < page_;
  const int at = static_cast<int>(before.size());
  const bool found = !after.empty();
  Replace(std::move(before), std::move(after), start, end);
  *row = found ? at : static_cast<int>(rows_.size()) - 1;
  return {};
}

Status RecordListModel::ShowAround(std::int64_t rowid, const ListRow* fallback, int* row) {
  *row = -1;
  if (source_ == nullptr) return {};
  ListRow anchor;
  bool found = false;
  Status s = source_->Row(rowid, &anchor, &found);
  if (!Check(s)) return s;
  const ListRow* from = found ? &anchor : fallback;
  // A gone row with no fallback, or one without a position, opens the list at its top.
  if (from == nullptr || !from->position) return ShowFirst();
  std::vector<ListRow> before, after;
  s = source_->Before(*from, above_, &before);
  // The anchor goes first, so it sits at index before.size(). After then reads on past it, which
  // is why the end test below allows for one extra row.
  if (found) after.push_back(anchor);
  if (s.ok()) s = source_->After(*from, page_, &after);
  if (!Check(s)) return s;
  const bool start = before.size() < above_;
  // With a page of 256 and the anchor found, 1 + 256 rows is not the end, but 1 + 100 rows is.
  const bool end = after.size() < page_ + (found ? 1 : 0);
  const int at = static_cast<int>(before.size());
  const bool any_after = !after.empty();
  Replace(std::move(before), std::move(after), start, end);
  *row = any_after ? at : static_cast<int>(rows_.size()) - 1;
  return {};
}

int RecordListModel::FetchBackward() {
  if (source_ == nullptr || at_start_ || rows_.empty()) return 0;
  std::vector<ListRow> rows;
  // A failed read marks the start, so the scroll-bar handler and the Up key stop asking again.
  if (!Check(source_->Before(rows_.front().row, page_, &rows))) {
    at_start_ = true;
    return 0;
  }
  rows_read_ += rows.size();
  if (rows.size() < page_) at_start_ = true;
  if (rows.empty()) return 0;
  const int n = static_cast<int>(rows.size());
  beginInsertRows(QModelIndex(), 0, n - 1);
  for (ListRow& row : rows) rows_.push_front(MakeEntry(std::move(row)));
  endInsertRows();
  // Trims the bottom. Clearing at_end_ lets fetchMore read those rows again when the view scrolls
  // down.
  if (rows_.size() > max_rows_) {
    const int drop = static_cast<int>(rows_.size() - max_rows_);
    const int last = static_cast<int>(rows_.size()) - 1;
    beginRemoveRows(QModelIndex(), last - drop + 1, last);
    rows_.erase(rows_.end() - drop, rows_.end());
    endRemoveRows();
    at_end_ = false;
  }
  return n;
}

bool RecordListModel::canFetchMore(const QModelIndex& parent) const {
  // A flat table with at least one row to read on from.
  return !parent.isValid() && source_ != nullptr && !at_end_ && !rows_.empty();
}

void RecordListModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  std::vector<ListRow> rows;
  if (!Check(source_->After(rows_.back().row, page_, &rows))) {
    at_end_ = true;
    return;
  }
  rows_read_ += rows.size();
  if (rows.size() < page_) at_end_ = true;
  if (!rows.empty()) {
    const int first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    for (ListRow& row : rows) rows_.push_back(MakeEntry(std::move(row)));
    endInsertRows();
  }
  // Trims the top and reports the count, so the view can move its scroll bar back by that many
  // rows.
  if (rows_.size() > max_rows_) {
    const int drop = static_cast<int>(rows_.size() - max_rows_);
    beginRemoveRows(QModelIndex(), 0, drop - 1);
    rows_.erase(rows_.begin(), rows_.begin() + drop);
    endRemoveRows();
    at_start_ = false;
    emit rowsDroppedAtTop(drop);
  }
}

const ListRow* RecordListModel::RowAt(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  return &rows_[static_cast<std::size_t>(row)].row;
}

std::int64_t RecordListModel::RowidAt(int row) const {
  const ListRow* list_row = RowAt(row);
  return list_row == nullptr ? 0 : list_row->rowid;
}

// A linear search, bounded by the window's size.
int RecordListModel::RowOf(std::int64_t rowid) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].row.rowid == rowid) return static_cast<int>(i);
  return -1;
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  if (role == Qt::DisplayRole) {
    // Cells are formatted for the rows a view paints, not for every row read.
    const Entry& entry = rows_[static_cast<std::size_t>(index.row())];
    // The cells cache is mutable so that this const method can fill it on the first paint.
    // Afterwards the source is not asked again while the cache holds any cell.
    if (entry.cells.isEmpty() && source_ != nullptr)
      for (const std::string& cell : source_->CellsOf(entry.row))
        entry.cells.push_back(QString::fromStdString(cell));
    // Columns past the row's cells show empty text.
    return index.column() < entry.cells.size() ? entry.cells[index.column()] : QString();
  }
  if (role == Qt::TextAlignmentRole && index.column() < static_cast<int>(right_aligned_.size()) &&
      right_aligned_[static_cast<std::size_t>(index.column())])
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < static_cast<int>(headings_.size()))
    return headings_[static_cast<std::size_t>(section)];
  return {};
}

}  // namespace vtsk
