#pragma once

#include <QTableView>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "shell/list/list_cell_delegate.h"

class QLineEdit;

namespace vtsk {

class RecordListModel;

// The table view every list uses: whole rows selected one at a time, no
// editing in place, no row numbers, no wrapping, cells painted by a
// ListCellDelegate (grid lines included), and one fixed row height, so that
// the view never measures a row it has not shown. Over a RecordListModel it
// pages both ways through the table: see SetListModel.
class ListView : public QTableView {
  Q_OBJECT
 public:
  // Rows are as tall as the view's font plus `padding`, and at least
  // `min_height`.
  ListView(QWidget* parent, int padding, int min_height = 0);

  int RowHeight() const { return row_height_; }
  // Paints the cells with `delegate` (a child of this view) from now on.
  void SetCellDelegate(ListCellDelegate* delegate);

  // The rows a list opening at its top needs to read: what the tallest
  // screen shows, and two more. Scrolling reads on a page at a time.
  std::size_t ScreenfulOfRows() const;

  // Shows `model`, which opens by reading a screenful. Scrolling down reads
  // on (fetchMore); scrolling to the top, or Up and Page Up on the first row,
  // read the rows before; Home and End go to the ends of the table, not of
  // the rows read; rows the model drops at the top leave the rows on screen
  // where they were.
  void SetListModel(RecordListModel* model);
  // Printable keys typed in the list go to the end of `locator`'s text and
  // Backspace takes one off; `locate` runs with the new text.
  void SetLocator(QLineEdit* locator, std::function<void(const QString&)> locate);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // QAbstractItemView asks the model for more rows whenever the horizontal
  // scroll bar reaches its end, which it does on every layout of a list
  // whose columns fit: a list's rows are read only when it scrolls down.
  void horizontalScrollbarValueChanged(int value) override;

 private:
  // Makes `row` current and selected, in sight.
  void MoveTo(int row);

  int row_height_;
  RecordListModel* list_model_ = nullptr;
  QLineEdit* locator_ = nullptr;
  std::function<void(const QString&)> locate_;
};

// The width of a column of `chars` average characters that shows each of
// `fits` whole, with the cell's margins and grid line.
int ListColumnWidth(const QFontMetrics& metrics, int chars, const std::vector<std::string>& fits);

}  // namespace vtsk
