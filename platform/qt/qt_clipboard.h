#pragma once

#include "platform/system_clipboard.h"

namespace vtsk {

// The CLIPBOARD selection through QClipboard. Needs a QGuiApplication; on X
// the text lives in the owning process, so what SetText() puts there is
// gone when this program ends.
class QtClipboard final : public SystemClipboard {
 public:
  std::optional<std::string> Text() override;
  Status SetText(const std::string& text) override;
};

}  // namespace vtsk
