#pragma once

#include <deque>
#include <vector>

#include "platform/dialogs.h"

namespace vtsk {

// Records every box shown and answers from a script of replies; with the
// script used up it answers with the box's default button.
class FakeDialogs final : public Dialogs {
 public:
  DialogButton Show(const MessageBoxRequest& request) override {
    shown.push_back(request);
    if (replies.empty()) return request.default_button;
    DialogButton reply = replies.front();
    replies.pop_front();
    return reply;
  }

  std::vector<MessageBoxRequest> shown;
  std::deque<DialogButton> replies;
};

class FakeTerminator final : public Terminator {
 public:
  void Terminate(int exit_code) override {
    terminated = true;
    this->exit_code = exit_code;
  }
  bool terminated = false;
  int exit_code = 0;
};

}  // namespace vtsk
