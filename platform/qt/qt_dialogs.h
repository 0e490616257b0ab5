#pragma once

#include <QPointer>
#include <QString>
#include <vector>

#include "platform/dialogs.h"

class QMessageBox;
class QWidget;

namespace vtsk {

// The engine's questions as QMessageBox: icon, buttons, default and escape
// button (Cancel, else No, else OK), caption, the text shown as plain text
// with CR and CR LF read as line breaks. Show() runs the box's own event
// loop: the frame's tick is guarded against running inside it.
//
// Once the program is closing (set_closing), the open boxes are closed
// unanswered and Show() returns kButtonNone, now and on every later call,
// so the caller acts on no answer.
class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  DialogButton Show(const MessageBoxRequest& request) override;

  void set_parent(QWidget* parent) { parent_ = parent; }
  void set_closing();
  bool closing() const { return closing_; }
  int open_boxes() const { return open_boxes_; }

 private:
  QWidget* parent_;
  bool closing_ = false;
  int open_boxes_ = 0;
  std::vector<QPointer<QMessageBox>> boxes_;   // open, innermost last
};

// The text as a box shows it: CR LF and lone CR become line breaks.
QString BoxText(const std::string& text);

// The escape button of a set of DialogButton bits: Cancel, else No, else OK,
// else none.
DialogButton EscapeButton(unsigned buttons);

}  // namespace vtsk
