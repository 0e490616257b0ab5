#pragma once

#include "tasks/ui/editor_page.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vtsk {

// "&Command": the program to start, its folder, and the script button.
class CommandPage : public EditorPage {
  Q_OBJECT
 public:
  CommandPage(Schedule& task, EditorContext& context, QWidget* parent = nullptr);
  void Show() override;
  // The command controls follow the task type.
  void SetCommandVisible(bool visible);

 private:
  void BrowseProgram();

  QList<QWidget*> command_controls_;
  QLineEdit* command_;
  QLineEdit* path_;
  QPushButton* scripting_;
};

}  // namespace vtsk
