#include "tasks/ui/time_entry.h"

namespace vtsk {

std::string ShowEditorTime(Time time, const TimeLocale& locale) {
  return FormatTimePicture(time, 3, locale);
}

Status ReadEditorTime(std::string_view text, const TimeLocale& locale, Time* time) {
  if (text.find_first_not_of(" \t") == std::string_view::npos) {
    *time = 0;
    return Status();
  }
  // The AM/PM form first, then the 24-hour forms with and without seconds.
  Status first = ParseTimePicture(text, 3, locale, time);
  if (first.ok()) return first;
  for (int code : {1, 4, 2, 5, 6})
    if (ParseTimePicture(text, code, locale, time).ok()) return Status();
  return first;
}

}  // namespace vtsk
