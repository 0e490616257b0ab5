#pragma once

#include <QFont>
#include <QStyledItemDelegate>
#include <array>

namespace vtsk {

// Paints a list cell as plain text in one line, cut with "…" when it does
// not fit. The style's own item painting lays out every cell as rich text
// and costs most of a list's first paint.
class ListCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  // Whether `text` may be wider than `width`: false only when it surely
  // fits, judged without laying the text out.
  bool MayOverflow(const QString& text, const QStyleOptionViewItem& option, int width) const;

  // Advances of the printable ASCII characters (-1 until first met) in the
  // font last painted with, so that most cells are measured by adding numbers.
  mutable QFont measured_font_;
  mutable std::array<int, 95> ascii_advance_{};
  mutable bool measured_ = false;
};

}  // namespace vtsk
