#pragma once

#include <QStyledItemDelegate>

namespace vtsk {

// Paints a list cell as plain text in one line, cut with "…" when it does
// not fit. The style's own item painting lays out every cell as rich text
// and costs most of a list's first paint.
class ListCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace vtsk
