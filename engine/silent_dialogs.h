#pragma once

#include "platform/dialogs.h"

namespace vtsk {

// Answers every box with its default button without showing it: for the
// engine's work inside a store transaction (no box may be shown with one
// open) and for look-aheads whose boxes belong to the real run.
class SilentDialogs final : public Dialogs {
 public:
  DialogButton Show(const MessageBoxRequest& request) override { return request.default_button; }
};

}  // namespace vtsk
