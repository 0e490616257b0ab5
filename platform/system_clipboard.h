#pragma once

#include <optional>
#include <string>

#include "platform/status.h"

namespace vtsk {

// The desktop clipboard (the CLIPBOARD selection), text only.
class SystemClipboard {
 public:
  virtual ~SystemClipboard() = default;
  // nullopt when the clipboard holds no text.
  virtual std::optional<std::string> Text() = 0;
  virtual Status SetText(const std::string& text) = 0;
};

}  // namespace vtsk
