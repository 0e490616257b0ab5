#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "store/schedule.h"
#include "tasks/calendar_grid.h"
#include "tasks/ui/editor_context.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vtsk {

// "Calendar": picks a day on a month page. Days that do not fit the task's
// schedule type are disabled (all are enabled when the mode begins with
// "None"); a day before today is taken only after "Confirm". Accepted when a
// day was picked; "Cl&ose" rejects, and Chosen() is then the start date.
// Open it with open(); it reads `task` once, when it opens.
class Calendar : public QDialog {
  Q_OBJECT
 public:
  Calendar(const Schedule& task, Date start, const std::string& title, const std::string& mode,
           EditorContext& context, QWidget* parent = nullptr);
  Date Chosen() const { return chosen_; }
  const CalendarPage& Page() const { return page_; }

 protected:
  void done(int result) override;

 private:
  void Fill(MonthOfYear month);
  void DayPressed(int index);
  void MonthEntered();
  void YearEntered();

  Schedule task_;
  bool every_day_;
  EditorContext& context_;
  Date start_;
  Date chosen_;
  CalendarPage page_;
  std::array<QPushButton*, kCalendarButtons> days_{};
  QLineEdit* month_;
  QLineEdit* year_;
  bool asking_ = false;
};

}  // namespace vtsk
