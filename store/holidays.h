#pragma once

#include <string>

#include "platform/date_time.h"

namespace vtsk {

struct Holidays {
  static constexpr int kHolidayWidth = 20;
  enum Key { KeyHolidayDate };   // unique
  Date HolidayDate = 0;
  std::string Holiday;           // its name
  bool Annual = false;           // recurs every year
  friend bool operator==(const Holidays&, const Holidays&) = default;
};

}  // namespace vtsk
