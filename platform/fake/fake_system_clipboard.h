/*
 * A clipboard held in a public optional; it reads nullopt until set. Every write succeeds and is
 * counted.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/system_clipboard.h"

namespace vtsk {

class FakeSystemClipboard final : public SystemClipboard {
 public:
  std::optional<std::string> Text() override { return text; }
  Status SetText(const std::string& t) override {
    text = t;
    ++writes;
    return {};
  }
  std::optional<std::string> text;
  int writes = 0;
};

}  // namespace vtsk
