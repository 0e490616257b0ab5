#include "settings/event_log_options.h"

namespace vtsk {

FileEventLog::Options EventLogOptions(const Settings& settings, const Paths& paths,
                                      const Clock& clock, const DateLocale& date_locale,
                                      const TimeLocale& time_locale) {
  FileEventLog::Options options;
  options.path = paths.data_folder + "/" + std::string(kEventLogFile);
  options.clock = &clock;
  options.enabled = [&settings] { return settings.Get<LogEvents>(); };
  options.date_format = [&settings] { return settings.Get<DateFormat>(); };
  options.date_locale = &date_locale;
  options.time_locale = &time_locale;
  return options;
}

}  // namespace vtsk
