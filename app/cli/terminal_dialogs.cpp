/*
 * Shows message boxes on a terminal. Show joins the caption and text into one line, prints it
 * through Write, and asks for an answer only when more than one button is offered. ReadLine reads
 * the answer byte by byte while polling the stop descriptor, so a stop request breaks the wait,
 * and ButtonFor maps the line to a button by its first letter. Stopping is checked before asking
 * and after a failed read, so a stop gives kButtonNone rather than the default.
 */
#include "app/cli/terminal_dialogs.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "app/cli/console_line.h"

namespace vtsk::cli {
namespace {

struct ButtonName {
  DialogButton button;
  const char* name;
};
// Choices are listed in this order. ButtonFor also tries first letters in this order, and the
// seven first letters differ.
constexpr ButtonName kButtonNames[] = {
    {kButtonOk, "OK"},         {kButtonYes, "Yes"},     {kButtonNo, "No"},
    {kButtonCancel, "Cancel"}, {kButtonAbort, "Abort"}, {kButtonRetry, "Retry"},
    {kButtonIgnore, "Ignore"},
};

// A button not found in the table is named "OK".
const char* NameOf(DialogButton button) {
  for (const ButtonName& b : kButtonNames) {
    if (b.button == button) return b.name;
  }
  return "OK";
}

// Counts only the table's buttons set in the mask; other bits count for nothing.
int ButtonCount(unsigned buttons) {
  int n = 0;
  for (const ButtonName& b : kButtonNames) n += (buttons & b.button) ? 1 : 0;
  return n;
}

}  // namespace

DialogButton TerminalDialogs::ButtonFor(const char* line, unsigned buttons,
                                        DialogButton fallback) {
  while (*line == ' ' || *line == '\t') ++line;
  // A line of blanks, or an empty one, is the Enter answer: the fallback.
  if (*line == '\0' || *line == '\n') return fallback;
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*line)));
  for (const ButtonName& b : kButtonNames) {
    if ((buttons & b.button) && std::tolower(static_cast<unsigned char>(b.name[0])) == c) {
      return b.button;
    }
  }
  // kButtonNone makes Show print the prompt again.
  return kButtonNone;
}

bool TerminalDialogs::ReadLine(char* line, int size) {
  int used = 0;
  // Stops at size - 1 bytes to leave room for the terminator; the rest of a longer line stays
  // unread in standard input.
  while (used < size - 1) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
    // Waits without a timeout, and watches the stop descriptor only when one was given.
    const int n = poll(fds, stop_fd_ >= 0 ? 2 : 1, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Checked before reading, so a stop wins even when input is also ready.
    if (stop_fd_ >= 0 && (fds[1].revents & POLLIN)) return false;
    char c;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    // End of input (0) and a read error both end with false, and the line gets no terminator.
    if (got <= 0) return false;
    if (c == '\n') break;
    line[used++] = c;
  }
  line[used] = '\0';
  return true;
}

bool TerminalDialogs::Stopping() const {
  if (stop_fd_ < 0) return false;
  pollfd fd{stop_fd_, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

void TerminalDialogs::Write(const std::string& text, bool prompt) {
  if (stop_fd_ < 0) {
    std::fprintf(out_, prompt ? "%s" : "%s\n", text.c_str());
    std::fflush(out_);
  } else if (prompt) {
    ConsolePrompt(out_, text);
  } else {
    ConsoleLine(out_, text);
  }
}

DialogButton TerminalDialogs::Show(const MessageBoxRequest& request) {
  // The default button counts only when it is among the offered buttons; otherwise OK is the
  // fallback.
  const DialogButton fallback =
      (request.buttons & request.default_button) ? request.default_button : kButtonOk;
  std::string head = request.caption.empty() ? request.text : request.caption + ": " + request.text;
  for (char& c : head) {
    // Carriage returns become blanks so the box stays on one printed line.
    if (c == '\r') c = ' ';
  }
  // With one button, or none, there is nothing to ask: the line is printed and the fallback
  // returned.
  const bool choice = ButtonCount(request.buttons) > 1;
  if (!choice) {
    Write(head);
    return fallback;
  }
  std::string choices;
  for (const ButtonName& b : kButtonNames) {
    if (!(request.buttons & b.button)) continue;
    if (!choices.empty()) choices += '/';
    choices += b.name;
  }
  if (Stopping()) {
    Write(head + " [" + choices + "] -> no answer: stopping");
    return kButtonNone;
  }
  if (!interactive_) {
    Write(head + " [" + choices + "] -> " + NameOf(fallback) + " (no terminal: default)");
    return fallback;
  }
  for (;;) {
    Write(head + " [" + choices + ", Enter = " + NameOf(fallback) + "] ", true);
    char line[256];
    // A failed read means end of input or a stop. The newline closes the open prompt line, and
    // Stopping tells the two apart.
    if (!ReadLine(line, sizeof line)) {
      std::fputc('\n', out_);
      if (Stopping()) {
        Write("-> no answer: stopping");
        return kButtonNone;
      }
      Write(std::string("-> ") + NameOf(fallback));
      return fallback;
    }
    const DialogButton chosen = ButtonFor(line, request.buttons, fallback);
    if (chosen != kButtonNone) return chosen;
  }
}

}  // namespace vtsk::cli
