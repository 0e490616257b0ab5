/*
 * Both calls share one writer that puts the local time first, builds the whole line in memory,
 * then writes it with one fwrite and flushes it.
 */
#include "app/cli/console_line.h"

#include <ctime>

namespace vtsk::cli {

namespace {

void Stamped(std::FILE* out, const std::string& text, bool line_end) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
  std::string line = stamp;
  line += ' ';
  // Embedded carriage returns and line feeds become blanks, so each report stays on one line.
  for (char c : text) line += (c == '\r' || c == '\n') ? ' ' : c;
  if (line_end) line += '\n';
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

}  // namespace

void ConsoleLine(std::FILE* out, const std::string& text) { Stamped(out, text, true); }

void ConsolePrompt(std::FILE* out, const std::string& text) { Stamped(out, text, false); }

}  // namespace vtsk::cli
