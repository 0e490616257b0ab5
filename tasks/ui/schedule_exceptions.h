#pragma once

#include <QDialog>

#include "store/schedule.h"
#include "tasks/exceptions_rules.h"
#include "tasks/ui/editor_context.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vtsk {

// "Exceptions": the days and times the task must avoid and what happens to
// an occurrence on an excluded day. Edits the exception fields of `task` in
// place and writes nothing: the window that owns the task saves it. Open it
// with open(); `task` must outlive it.
class ScheduleExceptions : public QDialog {
  Q_OBJECT
 public:
  ScheduleExceptions(Schedule& task, EditorContext& context, QWidget* parent = nullptr);

 protected:
  void done(int result) override;

 private:
  void Accept(ExceptionCheck check);
  void Apply();
  void Show();
  bool ReadTimes();

  Schedule& task_;
  EditorContext& context_;
  ExceptionsView view_;
  QCheckBox* weekends_;
  QCheckBox* weekdays_;
  QCheckBox* holidays_;
  QCheckBox* time_range_;
  QLabel* begin_label_;
  QLineEdit* begin_;
  QLabel* end_label_;
  QLineEdit* end_;
  QGroupBox* action_box_;
  QButtonGroup* actions_;
};

}  // namespace vtsk
