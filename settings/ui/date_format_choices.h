#pragma once

#include <array>
#include <string_view>

namespace vtsk {

// The date formats the settings window offers, in the order it lists them:
// the text shown and the picture code stored under DateFormat.
struct DateFormatChoice {
  std::string_view shown;
  std::string_view code;
};

inline constexpr std::array<DateFormatChoice, 10> kDateFormatChoices = {{
    {"Windows Default", "d17"},  // the locale's short date
    {"October 31, 1959", "d4"},
    {"OCT 31,1959", "d3"},
    {"10/31/59", "d1"},
    {"10/31/1959", "d2"},
    {"31 OCT 59", "d7"},
    {"31 OCT 1959", "d8"},
    {"31/10/59", "d5"},
    {"31/10/1959", "d6"},
    {"Windows Default 2", "d18"},  // the locale's long date
}};

}  // namespace vtsk
