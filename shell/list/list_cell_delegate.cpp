#include "shell/list/list_cell_delegate.h"

#include <QPainter>

namespace vtsk {

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group =
      option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
  if (selected) painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return;
  const QVariant alignment = index.data(Qt::TextAlignmentRole);
  const int flags = (alignment.isValid() ? alignment.value<Qt::Alignment>().toInt()
                                         : int(Qt::AlignLeft | Qt::AlignVCenter)) |
                    Qt::TextSingleLine;
  const QRect area = option.rect.adjusted(3, 0, -3, 0);
  // drawText clips to the rectangle itself.
  painter->save();
  painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText
                                                       : QPalette::Text));
  painter->setFont(option.font);
  // Eliding lays the text out once more: only for a text that may not fit.
  const bool may_overflow = MayOverflow(text, option, area.width());
  painter->drawText(area, flags,
                    may_overflow ? option.fontMetrics.elidedText(text, Qt::ElideRight, area.width())
                                 : text);
  painter->restore();
}

bool ListCellDelegate::MayOverflow(const QString& text, const QStyleOptionViewItem& option,
                                   int width) const {
  const QFontMetrics& metrics = option.fontMetrics;
  if (static_cast<qint64>(text.size()) * metrics.maxWidth() <= width) return false;
  if (!measured_ || measured_font_ != option.font) {
    ascii_advance_.fill(-1);
    measured_font_ = option.font;
    measured_ = true;
  }
  // The sum of the characters' own advances, with a margin for kerning and
  // rounding; any character outside printable ASCII needs a real layout.
  qint64 sum = 2;
  for (const QChar ch : text) {
    const char16_t code = ch.unicode();
    if (code < 32 || code > 126) return true;
    int& advance = ascii_advance_[code - 32];
    if (advance < 0) advance = metrics.horizontalAdvance(ch);
    sum += advance + 1;
    if (sum > width) return true;
  }
  return false;
}

}  // namespace vtsk
