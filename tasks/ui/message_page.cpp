/*
 * A task editor page that holds the reminder message in a multi-line box. Each change is cut to
 * the schedule's message limit, counted in code points, and copied into the task. When the box
 * gets the focus, FillMessageFromDescription may fill a blank message from the task's description.
 * Show() writes the message back with showing_ set, so the change handler ignores it.
 */
#include "tasks/ui/message_page.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "tasks/ui/editor_widgets.h"

namespace vtsk {

MessagePage::MessagePage(Schedule& task, EditorContext& context, QWidget* parent)
    : EditorPage(task, context, parent) {
  auto* layout = new QVBoxLayout(this);
  caption_ = new QLabel("Message to display", this);
  message_ = new QPlainTextEdit(this);
  message_->setObjectName("Message");
  message_->setTabChangesFocus(true);
  caption_->setBuddy(message_);
  hint_ = new QLabel("Enter your customized message here...", this);
  hint_->setEnabled(false);
  layout->addWidget(caption_);
  layout->addWidget(message_, 1);
  layout->addWidget(hint_);
  message_->installEventFilter(this);

  // Counting code points makes an emoji count once. Setting the shortened text raises textChanged
  // again; showing_ makes that nested call return at once. The cursor is then moved to the end,
  // because setPlainText resets it.
  connect(message_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    std::u32string text = message_->toPlainText().toStdU32String();
    if (static_cast<int>(text.size()) > Schedule::kMessageMax) {
      // The stored memo holds 1000 characters: cut what was typed past them.
      text.resize(Schedule::kMessageMax);
      showing_ = true;
      message_->setPlainText(QString::fromStdU32String(text));
      message_->moveCursor(QTextCursor::End);
      showing_ = false;
    }
    task_.Message = S(QString::fromStdU32String(text));
    emit edited();
  });
}

bool MessagePage::eventFilter(QObject* watched, QEvent* event) {
  // When FillMessageFromDescription changes the task, the page shows the new message and reports
  // the edit. The event is still passed on, so the box takes the focus as usual.
  if (watched == message_ && event->type() == QEvent::FocusIn &&
      FillMessageFromDescription(task_)) {
    Show();
    emit edited();
  }
  return EditorPage::eventFilter(watched, event);
}

void MessagePage::SetMessageVisible(bool visible) {
  caption_->setVisible(visible);
  message_->setVisible(visible);
  hint_->setVisible(visible);
}

void MessagePage::Show() {
  showing_ = true;
  // Skipping identical text keeps the cursor and the undo history, which setPlainText would both
  // reset.
  if (message_->toPlainText() != Q(task_.Message)) message_->setPlainText(Q(task_.Message));
  showing_ = false;
}

}  // namespace vtsk
