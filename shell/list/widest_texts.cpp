/*
 * Produces sample date and time texts, formatted with the form context's settings, that
 * ListColumnWidth measures to size date and time columns. Each call formats fixed values only, so
 * the list depends solely on the context's formats and locales.
 */
#include "shell/list/widest_texts.h"

#include "engine/calendar.h"

namespace vtsk {

std::vector<std::string> WidestDateTexts(const FormContext& context) {
  std::vector<std::string> texts;
  for (int month = 1; month <= 12; ++month)
    texts.push_back(FormatDate(MakeDate(month, 28, 2088), context.date_format, context.date_locale));
  // 22 to 28 September 2088: every weekday.
  for (int day = 22; day <= 28; ++day)
    texts.push_back(FormatDate(MakeDate(9, day, 2088), context.date_format, context.date_locale));
  return texts;
}

std::vector<std::string> WidestTimeTexts(const FormContext& context, int picture) {
  const Time minute = kOneMinute;
  const Time hour = kOneHour;
  // One hour before and one after noon, each with two-digit minutes, under the given picture.
  return {FormatTimePicture(10 * hour + 58 * minute + 1, picture, context.time_locale),
          FormatTimePicture(22 * hour + 58 * minute + 1, picture, context.time_locale)};
}

}  // namespace vtsk
