#include "app/cli/console_line.h"

#include <ctime>

namespace vtsk::cli {

void ConsoleLine(std::FILE* out, const std::string& text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  std::string line = stamp;
  line += ' ';
  for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

}  // namespace vtsk::cli
