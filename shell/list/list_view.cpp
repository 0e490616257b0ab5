#include "shell/list/list_view.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <algorithm>

namespace vtsk {

ListView::ListView(QWidget* parent, int padding, int min_height)
    : QTableView(parent), row_height_(std::max(min_height, fontMetrics().height() + padding)) {
  setObjectName("List");
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(row_height_);
  setShowGrid(false);
  setItemDelegate(new ListCellDelegate(this));
}

void ListView::SetCellDelegate(ListCellDelegate* delegate) {
  QAbstractItemDelegate* old = itemDelegate();
  setItemDelegate(delegate);
  delete old;
}

std::size_t ListView::ScreenfulOfRows() const {
  int screen_height = 0;
  for (const QScreen* screen : QGuiApplication::screens())
    screen_height = std::max(screen_height, screen->availableGeometry().height());
  if (screen_height <= 0 || row_height_ <= 0) return 0;   // 0: a whole page
  return static_cast<std::size_t>(screen_height / row_height_ + 2);
}

int ListColumnWidth(const QFontMetrics& metrics, int chars, const std::vector<std::string>& fits) {
  // Three pixels each side of the text, one for the grid line, one spare.
  constexpr int kMargins = 8;
  int width = chars * metrics.averageCharWidth();
  for (const std::string& text : fits)
    width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(text)));
  return width + kMargins;
}

void ListView::horizontalScrollbarValueChanged(int /*value*/) {}

}  // namespace vtsk
