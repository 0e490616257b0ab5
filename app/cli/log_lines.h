#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vtsk::cli {

// The four fixed columns of an event-log line (date 10, time 10, label 30,
// data the rest, counted in characters as the log writes them), each
// without its padding blanks.
std::array<std::string, 4> SplitLogLine(std::string_view line);

// The line as `vtsk log` shows it: the columns kept aligned, with two
// blanks between them so that date and time never run together.
std::string LogLineForDisplay(std::string_view line);

// {"date":..,"time":..,"label":..,"data":..}
std::string LogLineJson(std::string_view line);

}  // namespace vtsk::cli
