#include "engine/external_message.h"

#include "engine/engine_text.h"

namespace vtsk {

std::string QuoteWord(std::string_view word) {
  // Inside single quotes every character is literal; a single quote itself
  // closes the quotes, is given escaped, and opens them again.
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string ExternalMessageParameters(std::string_view text) {
  return QuoteWord(engine_text::TrimRight(text));
}

int StartExternalMessage(Shell& shell, EventLog& log, std::string_view text,
                         std::string_view program) {
  const std::string parameters = ExternalMessageParameters(text);
  log.LogEvent(std::string(program) + " " + parameters, "Run Program");
  return shell.Open(std::string(program), parameters, "");
}

}  // namespace vtsk
