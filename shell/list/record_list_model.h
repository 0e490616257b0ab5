#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "shell/list/row_source.h"

namespace vtsk {

// A window of rows over a RowSource: never the whole table. fetchMore reads
// a page forward when the view nears the bottom; FetchBackward reads a page
// backward when it reaches the top; ShowFirst/ShowLast/ShowAt/ShowAround
// rebuild the window at the ends, at a locator value or around a row. The
// window holds at most kMaxRows rows: growing at one end drops rows at the
// other (rowsDroppedAtTop tells the view to keep its place).
class RecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr std::size_t kPage = 256;
  static constexpr std::size_t kMaxRows = 4 * kPage;

  RecordListModel(std::vector<QString> headings, std::vector<bool> right_aligned,
                  QObject* parent = nullptr);

  // Rows read per page, and kept above a located row (tests and benchmarks
  // use small pages). The window holds at most four pages.
  void SetPageSize(std::size_t page, std::size_t above);
  // Rows ShowFirst reads (0: a page). A window opening at the top needs only
  // what fits on the screen; fetchMore reads on a page at a time from there.
  void SetFirstPageSize(std::size_t rows) { first_page_ = rows; }

  // The source is not owned; it must outlive its use here. Shows nothing
  // until one of the Show calls.
  void SetSource(RowSource* source);

  Status ShowFirst();
  Status ShowLast();
  // Rows from the first whose key is at or after `text`, a page before it
  // kept above. *row is the index of that first row (-1 when none).
  Status ShowAt(std::string_view text, int* row);
  // Rows around the row stored at `rowid`; when it is gone (deleted, moved
  // out of the range), around where `fallback` was. *row is its index or
  // that of the row that now follows its place (-1 when none).
  Status ShowAround(std::int64_t rowid, const ListRow* fallback, int* row);
  // Reads a page before the first row; returns how many rows came in at the
  // top (0 at the start of the table).
  int FetchBackward();

  bool AtStart() const { return at_start_; }
  bool AtEnd() const { return at_end_; }
  const ListRow* RowAt(int row) const;
  std::int64_t RowidAt(int row) const;
  int RowOf(std::int64_t rowid) const;
  // Rows read from the source since the window was last rebuilt (tests use
  // it to show that a list never loads its table).
  std::size_t RowsRead() const { return rows_read_; }
  const Status& LastError() const { return last_error_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 signals:
  void rowsDroppedAtTop(int count);
  void readFailed();

 private:
  struct Entry {
    ListRow row;
    mutable QVector<QString> cells;   // made when the row is first shown
  };
  Entry MakeEntry(ListRow row) const;
  void Replace(std::vector<ListRow> before_backward, std::vector<ListRow> after,
               bool at_start, bool at_end);
  bool Check(const Status& status);

  RowSource* source_ = nullptr;
  std::vector<QString> headings_;
  std::vector<bool> right_aligned_;
  std::deque<Entry> rows_;
  std::size_t page_ = kPage;
  std::size_t first_page_ = 0;
  std::size_t above_ = kPage / 2;
  std::size_t max_rows_ = kMaxRows;
  bool at_start_ = true;
  bool at_end_ = true;
  std::size_t rows_read_ = 0;
  Status last_error_;
};

}  // namespace vtsk
