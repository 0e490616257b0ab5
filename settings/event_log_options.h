#pragma once

#include "engine/date_picture.h"
#include "engine/file_event_log.h"
#include "engine/time_picture.h"
#include "platform/clock.h"
#include "settings/paths.h"
#include "settings/settings.h"

namespace vtsk {

// The event log's options bound to the live settings: LogEvents and
// DateFormat are read from `settings` at every event, so a change in the
// settings window applies to the next event. The log file is VTSKEvnt.LOG
// in the data folder. Every argument must outlive the log.
FileEventLog::Options EventLogOptions(const Settings& settings, const Paths& paths,
                                      const Clock& clock, const DateLocale& date_locale,
                                      const TimeLocale& time_locale);

inline constexpr std::string_view kEventLogFile = "VTSKEvnt.LOG";

}  // namespace vtsk
