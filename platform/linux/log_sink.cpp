#include "platform/linux/log_sink.h"

#include <cstdio>

namespace vtsk {

LogSink StderrLogSink() {
  return [](const std::string& line) { std::fprintf(stderr, "vantaskel: %s\n", line.c_str()); };
}

}  // namespace vtsk
