#pragma once

#include <string>

namespace vtsk {

// Message box icons.
enum class DialogIcon { kNone, kInformation, kExclamation, kQuestion, kHand };

// Buttons a box offers (combine with |) and the one pressed.
enum DialogButton : unsigned {
  kButtonNone = 0,
  kButtonOk = 1u << 0,
  kButtonYes = 1u << 1,
  kButtonNo = 1u << 2,
  kButtonCancel = 1u << 3,
  kButtonAbort = 1u << 4,
  kButtonRetry = 1u << 5,
  kButtonIgnore = 1u << 6,
};

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  DialogIcon icon = DialogIcon::kNone;
  unsigned buttons = kButtonOk;     // DialogButton bits
  DialogButton default_button = kButtonOk;
};

// Modal message boxes. Show() blocks until the user answers and returns the
// button pressed (the default button when the box cannot be shown to
// anyone, for example without a terminal or display).
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual DialogButton Show(const MessageBoxRequest& request) = 0;

  // Convenience for the common OK box.
  void Message(std::string text, std::string caption,
               DialogIcon icon = DialogIcon::kExclamation) {
    Show({std::move(text), std::move(caption), icon, kButtonOk, kButtonOk});
  }
};

// Ends the program. The real one exits the process; the fake records the
// call and returns, so callers must return at once after calling it.
class Terminator {
 public:
  virtual ~Terminator() = default;
  virtual void Terminate(int exit_code) = 0;
};

}  // namespace vtsk
