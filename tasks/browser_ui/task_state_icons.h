#pragma once

#include <QColor>
#include <QIcon>
#include <optional>

#include "shell/list/list_cell_delegate.h"
#include "tasks/browser_ui/schedule_rows.h"

namespace vtsk {

// The state icons, drawn here (16 by 16): a green tick for done, a blue
// double arrow for passed over next time, a grey barred circle for disabled,
// an open clock for not done yet.
QIcon TaskStateIcon(TaskIcon icon);

// The date's colour; nullopt for the list's own. `selected` rows keep grey
// (a disabled task stays recognisable) but not blue.
std::optional<QColor> DateColourFor(DateColour colour, bool selected);

// Paints the schedule list: the state column as its icon, the date column
// in the row's date colour, every other cell as the plain list cell.
class ScheduleCellDelegate : public ListCellDelegate {
 public:
  static constexpr int kStateColumn = 0;
  static constexpr int kDateColumn = 1;
  using ListCellDelegate::ListCellDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace vtsk
