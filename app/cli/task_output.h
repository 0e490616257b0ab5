#pragma once

#include <string>

#include "platform/date_time.h"
#include "store/schedule.h"

namespace vtsk::cli {

// A JSON string literal of `text` (quotes included; control characters and
// invalid UTF-8 bytes escaped, so the output always parses).
std::string JsonString(std::string_view text);

// One task as a JSON object on one line, in the names and values of the
// add options ("type": "message", "rule": "day-of-week", "shift": "next"),
// followed by what the program keeps (state, last run, ...). Dates are
// "YYYY-MM-DD" (null for no date), times "HH:MM" or "HH:MM:SS" (null for no
// time).
std::string TaskJson(const Schedule& task);

// One line of "vtsk list": ID, weekday, date, time, time left from the
// given moment ("in 2 days 13 h"), type, state, description.
std::string TaskListLine(const Schedule& task, Date today, Time now);
std::string TaskListHeader();

// "vtsk show": one "Field: value" line per field that matters.
std::string TaskDetails(const Schedule& task);

// "mon,fri" for the ticked weekdays; "1st,last" for the ordinal weeks.
std::string DaysText(const Schedule& task);
std::string WeeksText(const Schedule& task);
// The rule in words: "Day of Week (mon,fri)", "Custom: every 2 week(s)".
std::string RuleText(const Schedule& task);

}  // namespace vtsk::cli
