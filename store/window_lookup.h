#pragma once

#include <string>

#include "platform/date_time.h"

namespace vtsk {

// A window title recorded by the window monitor.
struct WindowLookup {
  static constexpr int kTitleWidth = 70;
  enum Key {
    KeyTitle,   // Title               unique (not skip blank)
    KeyDate,    // Date, Time, Title
  };
  std::string Title;
  vtsk::Date Date = 0;
  vtsk::Time Time = 0;
  friend bool operator==(const WindowLookup&, const WindowLookup&) = default;
};

}  // namespace vtsk
