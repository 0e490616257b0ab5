/*
 * Shows the engine's message boxes with QMessageBox and maps icons and buttons between the two.
 * kButtons is the one table used in both directions. Show registers each box in boxes_ before
 * running it, so set_closing can end every open box, and OpenCount keeps open_boxes_ raised for as
 * long as exec runs.
 */
#include "platform/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

namespace vtsk {

namespace {

// Each button appears once, so a lookup in either direction finds at most one entry.
constexpr struct {
  DialogButton ours;
  QMessageBox::StandardButton qt;
} kButtons[] = {
    {kButtonOk, QMessageBox::Ok},         {kButtonYes, QMessageBox::Yes},
    {kButtonNo, QMessageBox::No},         {kButtonCancel, QMessageBox::Cancel},
    {kButtonAbort, QMessageBox::Abort},   {kButtonRetry, QMessageBox::Retry},
    {kButtonIgnore, QMessageBox::Ignore},
};

QMessageBox::Icon IconOf(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::kInformation: return QMessageBox::Information;
    case DialogIcon::kExclamation: return QMessageBox::Warning;
    case DialogIcon::kQuestion: return QMessageBox::Question;
    case DialogIcon::kHand: return QMessageBox::Critical;
    case DialogIcon::kNone: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton QtButton(DialogButton button) {
  for (const auto& b : kButtons)
    if (b.ours == button) return b.qt;
  return QMessageBox::NoButton;
}

// Any answer outside the table, including NoButton from done() in set_closing, becomes
// kButtonNone.
DialogButton OurButton(int qt) {
  for (const auto& b : kButtons)
    if (b.qt == qt) return b.ours;
  return kButtonNone;
}

// Counts the boxes open, also when Show() is left through a nested loop.
class OpenCount {
 public:
  // The destructor lowers the count however the scope is left, including by an exception out of
  // exec().
  explicit OpenCount(int& count) : count_(count) { ++count_; }
  ~OpenCount() { --count_; }
  OpenCount(const OpenCount&) = delete;
  OpenCount& operator=(const OpenCount&) = delete;

 private:
  int& count_;
};

}  // namespace

QString BoxText(const std::string& text) {
  QString s = QString::fromStdString(text);
  // CR LF is replaced first so that it gives one line break, not two.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

DialogButton EscapeButton(unsigned buttons) {
  // The order of this list gives the priority: Cancel before No before OK.
  for (DialogButton b : {kButtonCancel, kButtonNo, kButtonOk})
    if ((buttons & b) != 0) return b;
  return kButtonNone;
}

void QtDialogs::set_closing() {
  closing_ = true;
  for (const QPointer<QMessageBox>& box : boxes_)
    if (box) box->done(QMessageBox::NoButton);
}

DialogButton QtDialogs::Show(const MessageBoxRequest& request) {
  if (closing_) return kButtonNone;
  QPointer<QMessageBox> box = new QMessageBox(parent_);
  // The box is not deleted on close, so exec()'s answer can be read and the box deleted below.
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setIcon(IconOf(request.icon));
  box->setWindowTitle(QString::fromStdString(request.caption));
  box->setTextFormat(Qt::PlainText);
  box->setText(BoxText(request.text));
  // A request with no buttons shows OK alone.
  unsigned buttons = request.buttons == kButtonNone ? kButtonOk : request.buttons;
  QMessageBox::StandardButtons qt_buttons;
  for (const auto& b : kButtons)
    if ((buttons & b.ours) != 0) qt_buttons |= b.qt;
  box->setStandardButtons(qt_buttons);
  // The default is set only when it is one of the shown buttons.
  if ((buttons & request.default_button) != 0) box->setDefaultButton(QtButton(request.default_button));
  if (DialogButton escape = EscapeButton(buttons); escape != kButtonNone) {
    box->setEscapeButton(QtButton(escape));
  }
  int answer = QMessageBox::NoButton;
  // Registered before exec() so that set_closing, run from inside the nested loop, reaches this
  // box too.
  boxes_.push_back(box);
  {
    OpenCount count(open_boxes_);
    answer = box->exec();
  }
  std::erase(boxes_, box);
  // The QPointer is null if the box was already destroyed during exec(), for example with its
  // parent.
  if (box) delete box.data();
  // Closed because the program is closing: nobody answered.
  if (closing_) return kButtonNone;
  return OurButton(answer);
}

}  // namespace vtsk
