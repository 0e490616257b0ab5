#pragma once

#include <string>

#include "platform/date_time.h"

namespace vtsk {

// One saved clipboard text.
struct Clipboard {
  static constexpr int kUserWidth = 40;
  static constexpr int kClipHashKeyWidth = 40;
  static constexpr int kClipContentsMax = 4096;
  enum Key {
    KeyClipDate,   // User, ClipKeep, ClipDate, ClipTime   (not skip blank)
    KeyClipHash,   // User, ClipHashKey                    unique
  };
  std::string User;
  Date ClipDate = 0;
  Time ClipTime = 0;
  std::string ClipHashKey;
  bool ClipKeep = false;
  std::string ClipContents;   // memo(4096)
  friend bool operator==(const Clipboard&, const Clipboard&) = default;
};

}  // namespace vtsk
