#pragma once

#include <QString>

#include "platform/dialogs.h"

class QWidget;

namespace vtsk {

// The engine's questions as QMessageBox: icon, buttons, default and escape
// button (Cancel, else No, else OK), caption, the text shown as plain text
// with CR and CR LF read as line breaks. Show() runs the box's own event
// loop: the frame's tick is guarded against running inside it.
//
// Once the program is closing, an open box returns its escape button with
// nobody having answered; Show() then returns kButtonNone, and so does
// every later call, so the caller acts on no answer.
class QtDialogs final : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  DialogButton Show(const MessageBoxRequest& request) override;

  void set_parent(QWidget* parent) { parent_ = parent; }
  void set_closing() { closing_ = true; }
  bool closing() const { return closing_; }
  int open_boxes() const { return open_boxes_; }

 private:
  QWidget* parent_;
  bool closing_ = false;
  int open_boxes_ = 0;
};

// The text as a box shows it: CR LF and lone CR become line breaks.
QString BoxText(const std::string& text);

// The escape button of a set of DialogButton bits: Cancel, else No, else OK,
// else none.
DialogButton EscapeButton(unsigned buttons);

}  // namespace vtsk
