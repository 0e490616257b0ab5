/*
 * Draws the four task-state icons as 16-pixel pixmaps, builds each one once into a shared array,
 * and paints the schedule list through a delegate that also recolours the date column.
 * ScheduleCellDelegate::paint reads the row's state text from the state column and maps it with
 * IconOfCell or ColourOfCell. The state cell gets its icon centred in the cell that PaintCell
 * paints. The date cell goes to the base ListCellDelegate with a palette-patched option, and every
 * other cell goes to the base unchanged.
 */
#include "tasks/browser_ui/task_state_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace vtsk {
namespace {

// This is both the pixmap side and the side of the box the delegate paints the icon into, so the
// two stay the same size.
constexpr int kSize = 16;

// Renders one icon onto a transparent, antialiased pixmap. A value outside the four cases returns
// the pixmap still fully transparent.
QPixmap Draw(TaskIcon icon) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (icon) {
    case TaskIcon::kDone: {
      p.setPen(QPen(QColor(0, 140, 40), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      QPainterPath tick;
      tick.moveTo(3, 8.5);
      tick.lineTo(6.5, 12);
      tick.lineTo(13, 4);
      p.drawPath(tick);
      break;
    }
    case TaskIcon::kSkip: {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 90, 200));
      for (int x : {2, 8}) {
        // Each triangle is 6 wide and 10 tall: x=2 spans 2..8 and x=8 spans 8..14, so the first
        // tip touches the second base at x=8.
        const QPointF arrow[3] = {{double(x), 3}, {x + 6.0, 8}, {double(x), 13}};
        p.drawPolygon(arrow, 3);
      }
      break;
    }
    case TaskIcon::kDisabled: {
      p.setPen(QPen(QColor(128, 128, 128), 2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
      // The bar runs from lower left to upper right, inside the circle of radius 5.5 centred at
      // (8,8).
      p.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
      break;
    }
    case TaskIcon::kNotDone: {
      p.setPen(QPen(QColor(60, 60, 60), 1.4));
      p.setBrush(QColor(255, 255, 240));
      p.drawEllipse(QRectF(2, 2, 12, 12));
      // Both hands start at the centre (8,8): one points straight up, the other goes right and
      // down.
      p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
      p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
      break;
    }
  }
  return pixmap;
}

}  // namespace

QIcon TaskStateIcon(TaskIcon icon) {
  // The array is built on the first call and shared afterwards. The lookup below indexes by the
  // enum's underlying value, so kDone..kNotDone must be 0..3 in this order for each icon to land
  // on its own entry.
  static const std::array<QIcon, 4> icons = {QIcon(Draw(TaskIcon::kDone)),
                                             QIcon(Draw(TaskIcon::kSkip)),
                                             QIcon(Draw(TaskIcon::kDisabled)),
                                             QIcon(Draw(TaskIcon::kNotDone))};
  return icons[static_cast<std::size_t>(icon)];
}

// Grey applies even on a selected row, and blue only on an unselected one. Every other combination
// yields nullopt, which leaves the list's own colour.
std::optional<QColor> DateColourFor(DateColour colour, bool selected) {
  if (colour == DateColour::kGrey) return QColor(128, 128, 128);
  if (colour == DateColour::kBlue && !selected) return QColor(Qt::blue);
  return std::nullopt;
}

void ScheduleCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  // The state is read from the row's state column whichever column is being painted, so the date
  // cell's colour follows the state as well.
  const std::string state =
      index.siblingAtColumn(kStateColumn).data(Qt::DisplayRole).toString().toStdString();
  const bool selected = option.state & QStyle::State_Selected;
  if (index.column() == kStateColumn) {
    const QRect cell = PaintCell(painter, option);
    // The icon box is centred in the cell: for a 60x20 cell at (0,0) the box is (22,2,16,16).
    const QRect box(cell.x() + (cell.width() - kSize) / 2, cell.y() + (cell.height() - kSize) / 2,
                    kSize, kSize);
    TaskStateIcon(IconOfCell(state)).paint(painter, box);
    return;
  }
  if (index.column() == kDateColumn) {
    if (const std::optional<QColor> colour = DateColourFor(ColourOfCell(state), selected)) {
      QStyleOptionViewItem coloured(option);
      // Text and HighlightedText are both set, in both the active and inactive groups, so the
      // colour holds on selected rows and when the view loses focus.
      for (auto group : {QPalette::Active, QPalette::Inactive}) {
        coloured.palette.setColor(group, QPalette::Text, *colour);
        coloured.palette.setColor(group, QPalette::HighlightedText, *colour);
      }
      ListCellDelegate::paint(painter, coloured, index);
      return;
    }
  }
  ListCellDelegate::paint(painter, option, index);
}

}  // namespace vtsk
