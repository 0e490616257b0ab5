/*
 * A table view over a RecordListModel's sliding window of rows, which keeps the user's place while
 * the window grows or is trimmed. SetListModel connects the model's top-drop signal and the
 * vertical scroll bar to backward reads. keyPressEvent sends Home and End to window rebuilds, Up
 * and Page Up on row 0 to FetchBackward, and plain printable keys to the locator set by
 * SetLocator. SetListModel sets the first page size, so it must run before the model's first Show
 * call for that size to count. ListColumnWidth sizes a column from font metrics without laying out
 * text.
 */
#include "shell/list/list_view.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <map>

#include "shell/list/record_list_model.h"

namespace vtsk {

ListView::ListView(QWidget* parent, int padding, int min_height)
    : QTableView(parent), row_height_(std::max(min_height, fontMetrics().height() + padding)) {
  setObjectName("List");
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  // A fixed mode with a default section size lets every row share one height, so no row is
  // measured.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(row_height_);
  setShowGrid(false);
  // The delegate is parented to the view, so it goes when the view goes.
  setItemDelegate(new ListCellDelegate(this));
}

void ListView::SetCellDelegate(ListCellDelegate* delegate) {
  // The view takes no ownership of a delegate, so the one being replaced is deleted only after it
  // is no longer installed.
  QAbstractItemDelegate* old = itemDelegate();
  setItemDelegate(delegate);
  delete old;
}

std::size_t ListView::ScreenfulOfRows() const {
  int screen_height = 0;
  // Takes the tallest available area over all screens, e.g. 1040 pixels at 20 per row gives 52 + 2
  // = 54 rows.
  for (const QScreen* screen : QGuiApplication::screens())
    screen_height = std::max(screen_height, screen->availableGeometry().height());
  // Returns 0 with no screen or no row height, and the model then reads a whole page first.
  if (screen_height <= 0 || row_height_ <= 0) return 0;   // 0: a whole page
  return static_cast<std::size_t>(screen_height / row_height_ + 2);
}

void ListView::SetListModel(RecordListModel* model) {
  list_model_ = model;
  setModel(model);
  model->SetFirstPageSize(ScreenfulOfRows());
  // fetchMore trims rows at the top. Here the scroll bar value counts rows, so taking `count` off
  // it keeps the same rows on screen. It is clamped at the minimum.
  connect(model, &RecordListModel::rowsDroppedAtTop, this, [this](int count) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::max(bar->minimum(), bar->value() - count));
  });
  // Reaching the top of the rows read pulls in the page before. Adding `added` to the value keeps
  // the old top row in sight, e.g. value 0 with 256 rows read moves to 256.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    QScrollBar* bar = verticalScrollBar();
    if (value != bar->minimum() || list_model_->AtStart()) return;
    const int added = list_model_->FetchBackward();
    if (added > 0) bar->setValue(value + added);
  });
}

void ListView::SetLocator(QLineEdit* locator, std::function<void(const QString&)> locate) {
  locator_ = locator;
  locate_ = std::move(locate);
}

void ListView::MoveTo(int row) {
  // Ignores rows out of range, including any row in an empty model.
  if (row < 0 || row >= model()->rowCount()) return;
  // Keeps the current column, or column 0 when nothing is current (column -1).
  const QModelIndex index = model()->index(row, std::max(0, currentIndex().column()));
  setCurrentIndex(index);
  selectRow(row);
  scrollTo(index);
}

void ListView::keyPressEvent(QKeyEvent* event) {
  const int code = event->key();
  // Only Shift and Keypad may be held, so Ctrl and Alt combinations reach the base view and its
  // shortcuts.
  const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  if (list_model_ != nullptr && (code == Qt::Key_Home || code == Qt::Key_End)) {
    if (code == Qt::Key_Home) {
      list_model_->ShowFirst();
      MoveTo(0);
    } else {
      list_model_->ShowLast();
      MoveTo(list_model_->rowCount() - 1);
    }
    return;
  }
  if (list_model_ != nullptr && (code == Qt::Key_Up || code == Qt::Key_PageUp) &&
      currentIndex().row() == 0 && !list_model_->AtStart()) {
    const int added = list_model_->FetchBackward();
    // Up lands on the row just above the old first row (added - 1). Page Up goes up to 20 rows
    // higher, e.g. 256 rows added gives row 236, and 5 added gives row 0.
    if (added > 0) MoveTo(added - (code == Qt::Key_Up ? 1 : std::min(added, 20)));
    return;
  }
  if (locator_ != nullptr && plain) {
    if (code == Qt::Key_Backspace && !locator_->text().isEmpty()) {
      QString text = locator_->text();
      text.chop(1);
      locator_->setText(text);
      locate_(text);
      return;
    }
    const QString typed = event->text();
    // Takes one printable character only, so Enter, Tab, Escape and the arrows fall through to the
    // base view.
    if (typed.size() == 1 && typed.at(0).isPrint()) {
      locator_->setText(locator_->text() + typed);
      locate_(locator_->text());
      return;
    }
  }
  QTableView::keyPressEvent(event);
}

int ListColumnWidth(const QFontMetrics& metrics, int chars, const std::vector<std::string>& fits) {
  // Three pixels each side of the text, one for the grid line, one spare.
  constexpr int kMargins = 8;
  // The width is the larger of `chars` average characters and each fit's estimate. For example, 10
  // characters at 7 pixels is 70, a 10-character fit at 7 pixels each is 5 + 70 = 75, and the
  // result is 75 + 8 = 83.
  int width = chars * metrics.averageCharWidth();
  // A text's characters' rounded advances added up, half a pixel a character
  // more: never narrower than the text laid out, and found without shaping
  // it (a window measures a few dozen texts while it opens).
  std::map<char16_t, int> advances;
  for (const std::string& text : fits) {
    const QString shown = QString::fromStdString(text);
    int sum = static_cast<int>(shown.size() + 1) / 2;
    for (const QChar ch : shown) {
      // A surrogate half has no advance of its own, so such a text is measured whole instead, plus
      // one pixel.
      if (ch.isSurrogate()) {
        sum = metrics.horizontalAdvance(shown) + 1;
        break;
      }
      // The advance cache is shared by all the fits, so each distinct character is measured once.
      auto [at, added] = advances.try_emplace(ch.unicode(), 0);
      if (added) at->second = metrics.horizontalAdvance(ch);
      sum += at->second;
    }
    width = std::max(width, sum);
  }
  return width + kMargins;
}

void ListView::horizontalScrollbarValueChanged(int /*value*/) {}

}  // namespace vtsk
