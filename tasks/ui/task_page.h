#pragma once

#include <string>
#include <vector>

#include "tasks/ui/editor_page.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace vtsk {

// "&Task": the task type, the category and the description.
class TaskPage : public EditorPage {
  Q_OBJECT
 public:
  TaskPage(Schedule& task, EditorContext& context, QWidget* parent = nullptr);
  void Show() override;
  // The category names in the drop list (sorted, a blank entry first).
  void SetCategories(std::vector<std::string> names);

 signals:
  void taskTypeChosen();

 private:
  QButtonGroup* task_types_;
  QComboBox* category_;
  QLineEdit* description_;
};

}  // namespace vtsk
