#pragma once

#include "tasks/ui/editor_page.h"

class QPlainTextEdit;
class QLabel;

namespace vtsk {

// "&Message": the reminder text. A blank message takes the description when
// the text gets the focus.
class MessagePage : public EditorPage {
  Q_OBJECT
 public:
  MessagePage(Schedule& task, EditorContext& context, QWidget* parent = nullptr);
  void Show() override;
  void SetMessageVisible(bool visible);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* caption_;
  QLabel* hint_;
  QPlainTextEdit* message_;
};

}  // namespace vtsk
