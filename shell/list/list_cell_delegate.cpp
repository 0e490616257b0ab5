/*
 * Paints list cells directly. PaintCell draws the right and bottom grid lines and the selection
 * fill. paint then draws the display text on one baseline, right-aligned when the model asks, and
 * elided at the right when it may not fit. UseFont caches a no-shaping copy of the font, its
 * metrics and a table of ASCII advances, and rebuilds them only when the option's font changes.
 * FittingWidth uses that table so that most short ASCII texts are never measured as a whole.
 */
#include "shell/list/list_cell_delegate.h"

#include <QPainter>

namespace vtsk {

QRect ListCellDelegate::PaintCell(QPainter* painter, const QStyleOptionViewItem& option) const {
  const QRect& rect = option.rect;
  const QStyle* style = option.widget != nullptr ? option.widget->style() : nullptr;
  // Uses the style's table grid colour, or the palette's Mid colour when there is no widget to
  // ask.
  const QColor grid = style != nullptr ? QColor::fromRgba(static_cast<QRgb>(style->styleHint(
                                             QStyle::SH_Table_GridLineColor, &option, option.widget)))
                                       : option.palette.color(QPalette::Mid);
  painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), grid);
  painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width() - 1, 1), grid);
  // The last pixel column and row belong to the grid lines, so the highlight and text stay inside
  // them.
  const QRect inside = rect.adjusted(0, 0, -1, -1);
  if (option.state & QStyle::State_Selected) {
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(inside, option.palette.brush(group, QPalette::Highlight));
  }
  return inside;
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const QRect inside = PaintCell(painter, option);
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group =
      option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  const QVariant alignment = index.data(Qt::TextAlignmentRole);
  const bool right = alignment.isValid() && (alignment.value<Qt::Alignment>() & Qt::AlignRight);
  // Leaves 3 pixels of padding on each side, so a cell 6 pixels wide or less gets no text.
  const QRect area = inside.adjusted(3, 0, -3, 0);
  if (area.width() <= 0) return;
  UseFont(option.font);
  // Eliding lays the text out once more: only for a text that may not fit.
  int width = FittingWidth(text, area.width());
  QString shown = text;
  if (width < 0) {
    shown = metrics_->elidedText(text, Qt::ElideRight, area.width());
    width = metrics_->horizontalAdvance(shown);
  }
  // Right alignment puts the text's last pixel on the area's last pixel, at x = right + 1 - width.
  const int x = right ? area.right() + 1 - width : area.left();
  // Centres the line vertically: with top 0, height 20, font height 14 and ascent 11, the baseline
  // is 0 + 3 + 11 = 14.
  const int baseline = area.top() + (area.height() - metrics_->height()) / 2 + metrics_->ascent();
  painter->save();
  painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                       : QPalette::Text));
  painter->setFont(paint_font_);
  painter->drawText(QPoint(x, baseline), shown);
  painter->restore();
}

void ListCellDelegate::UseFont(const QFont& font) const {
  if (font_ && *font_ == font) return;
  font_ = font;
  paint_font_ = font;
  paint_font_.setStyleStrategy(
      QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  metrics_.emplace(paint_font_);
  // The cached advances belonged to the old font, so they are reset.
  ascii_advance_.fill(-1);
}

int ListCellDelegate::FittingWidth(const QString& text, int width) const {
  // The sum of the characters' rounded advances is off by at most half a
  // pixel a character; a text that may not fit, and any text with a
  // character outside printable ASCII, is measured.
  int sum = 0;
  for (const QChar ch : text) {
    const char16_t code = ch.unicode();
    if (code < 32 || code > 126) {
      sum = -1;
      break;
    }
    int& advance = ascii_advance_[code - 32];
    if (advance < 0) advance = metrics_->horizontalAdvance(ch);
    sum += advance;
  }
  // Leaves size/2 + 1 pixels spare for rounding. For example, 10 characters summing to 60 fit a
  // width of 66, but at 65 they are measured.
  if (sum >= 0 && sum + text.size() / 2 + 1 <= width) return sum;
  const int measured = metrics_->horizontalAdvance(text);
  // A return of -1 tells paint to elide.
  return measured <= width ? measured : -1;
}

}  // namespace vtsk
