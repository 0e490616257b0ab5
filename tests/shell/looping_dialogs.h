#pragma once

#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include "platform/dialogs.h"

namespace vtsk::test_support {

// Answers boxes from a script like FakeDialogs, but runs a nested event loop
// while a box is "open", as the real boxes do, and can do something inside
// it (close a window, write through another connection).
class LoopingDialogs final : public Dialogs {
 public:
  DialogButton Show(const MessageBoxRequest& request) override {
    shown.push_back(request);
    std::function<void()> action = std::move(during);
    during = nullptr;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      if (action) action();
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
    if (replies.empty()) return request.default_button;
    const DialogButton reply = replies.front();
    replies.pop_front();
    return reply;
  }

  std::vector<MessageBoxRequest> shown;
  std::deque<DialogButton> replies;
  std::function<void()> during;   // runs inside the next box's loop
};

}  // namespace vtsk::test_support
