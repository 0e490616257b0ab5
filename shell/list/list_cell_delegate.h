#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <array>
#include <optional>

namespace vtsk {

// Paints a list cell as plain text in one line, cut with "…" when it does
// not fit, with the grid line at its right and bottom edges. The style's own
// item painting lays out every cell as rich text and costs most of a list's
// first paint; this one draws the text on its baseline, and shapes it only
// where the script needs shaping. The view's own grid is off (ListView):
// its lines cross the whole view and are drawn a pixel at a time.
class ListCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 protected:
  // Draws the grid line at the cell's right and bottom edges and, for a
  // selected row, the highlight; returns the rectangle left inside the lines.
  QRect PaintCell(QPainter* painter, const QStyleOptionViewItem& option) const;

 private:
  // Takes up `font` as the one to paint with, when it is not already.
  void UseFont(const QFont& font) const;
  // The width of `text` when it is at most `width`; -1 when it may be wider.
  // Printable ASCII is measured by adding the characters' advances.
  int FittingWidth(const QString& text, int width) const;

  // The font last painted with, the same without shaping where the script
  // does not need it (kerning stays), its metrics, and the advances of the
  // printable ASCII characters in it (-1 until first met).
  mutable std::optional<QFont> font_;
  mutable QFont paint_font_;
  mutable std::optional<QFontMetrics> metrics_;
  mutable std::array<int, 95> ascii_advance_{};
};

}  // namespace vtsk
