#pragma once

#include <cstdio>
#include <string>

#include "platform/dialogs.h"

namespace vtsk::cli {

// Message boxes without a desktop. Every box is printed on standard error
// as "Caption: text". When `interactive` (standard input is a terminal) a
// box with a choice waits for an answer typed on the terminal (the first
// letter of a button, Enter for the default); otherwise, and at the end of
// input, the default button answers and the line says so.
//
// `stop_fd`, when not -1, is a descriptor that becomes readable when the
// program is asked to stop (a signalfd); the boxes are then lines of the
// running scheduler's report, each stamped with the time of day. A question
// asked or waiting when a stop is asked for ends unanswered (kButtonNone:
// the caller acts on no answer), leaving the descriptor readable for the
// caller.
class TerminalDialogs final : public Dialogs {
 public:
  TerminalDialogs(bool interactive, int stop_fd = -1, std::FILE* out = stderr)
      : interactive_(interactive), stop_fd_(stop_fd), out_(out) {}
  DialogButton Show(const MessageBoxRequest& request) override;

 private:
  // The button chosen by a typed line; kButtonNone when the line names none.
  static DialogButton ButtonFor(const char* line, unsigned buttons, DialogButton fallback);
  // Reads one line within the stop descriptor's watch; false at end of input
  // or when a stop was asked for.
  bool ReadLine(char* line, int size);
  bool Stopping() const;
  // One whole line, or (`prompt`) a line left open for the answer.
  void Write(const std::string& text, bool prompt = false);

  bool interactive_;
  int stop_fd_;
  std::FILE* out_;
};

// Ends nothing: records the request, so the command can return its own
// failure after the store's "Halt" message has been printed.
class RecordingTerminator final : public Terminator {
 public:
  void Terminate(int exit_code) override {
    terminated = true;
    code = exit_code;
  }
  bool terminated = false;
  int code = 0;
};

}  // namespace vtsk::cli
