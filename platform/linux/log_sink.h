#pragma once

#include <functional>
#include <string>

namespace vtsk {

// Where the Linux implementations write their one-line notes (a refused
// nice level, a step refused on Wayland, a sound that could not play). The
// program passes its event log; the default writes to standard error.
using LogSink = std::function<void(const std::string& line)>;

LogSink StderrLogSink();

}  // namespace vtsk
