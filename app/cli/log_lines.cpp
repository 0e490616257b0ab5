#include "app/cli/log_lines.h"

#include "app/cli/task_output.h"

namespace vtsk::cli {
namespace {

constexpr int kWidths[3] = {10, 10, 30};

// Byte length of the first `chars` characters of `text` (a byte that is not
// a UTF-8 continuation byte starts a character, as the log counts them).
std::size_t BytesOf(std::string_view text, int chars) {
  std::size_t i = 0;
  int seen = 0;
  while (i < text.size()) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == chars) break;
      ++seen;
    }
    ++i;
  }
  return i;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// The raw columns, padding kept (the last one as it is).
std::array<std::string_view, 4> Columns(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  std::array<std::string_view, 4> out;
  for (int i = 0; i < 3; ++i) {
    const std::size_t n = BytesOf(line, kWidths[i]);
    out[i] = line.substr(0, n);
    line.remove_prefix(n);
  }
  out[3] = line;
  return out;
}

}  // namespace

std::array<std::string, 4> SplitLogLine(std::string_view line) {
  const auto columns = Columns(line);
  return {Trimmed(columns[0]), Trimmed(columns[1]), Trimmed(columns[2]), Trimmed(columns[3])};
}

std::string LogLineForDisplay(std::string_view line) {
  const auto columns = Columns(line);
  std::string out;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) out += "  ";
    out += columns[i];
  }
  return Trimmed(out);
}

std::string LogLineJson(std::string_view line) {
  const auto c = SplitLogLine(line);
  return "{\"date\":" + JsonString(c[0]) + ",\"time\":" + JsonString(c[1]) +
         ",\"label\":" + JsonString(c[2]) + ",\"data\":" + JsonString(c[3]) + "}";
}

}  // namespace vtsk::cli
