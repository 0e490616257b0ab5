#pragma once

#include <QWidget>

#include "store/schedule.h"
#include "tasks/ui/editor_context.h"

namespace vtsk {

// One page of the task editor (the wizards reuse them). A page edits the
// task it is given in place, as the user changes each control, and says so
// with edited(); Show() puts the task's values back into the controls.
class EditorPage : public QWidget {
  Q_OBJECT
 public:
  EditorPage(Schedule& task, EditorContext& context, QWidget* parent)
      : QWidget(parent), task_(task), context_(context) {}
  virtual void Show() = 0;

 signals:
  void edited();

 protected:
  Schedule& task_;
  EditorContext& context_;
  bool showing_ = false;   // set while Show() fills the controls
};

}  // namespace vtsk
