#pragma once

#include <string>
#include <string_view>

#include "engine/event_log.h"
#include "platform/shell.h"

namespace vtsk {

// The companion program that shows a reminder outside the program's own
// windows; found beside the program, then on PATH.
inline constexpr std::string_view kExternalMessageProgram = "VTMsg";

// `word` quoted so that splitting by shell quoting rules gives it back as
// exactly one word, whatever it holds (quotes, backslashes, "$", blanks,
// line breaks, or nothing at all).
std::string QuoteWord(std::string_view word);

// The parameters of the external program: the reminder text, trailing
// blanks removed, as its one argument.
std::string ExternalMessageParameters(std::string_view text);

// Logs "Run Program" and starts `program` with the reminder text as its one
// argument, in no particular folder. Returns the shell's result code (above
// 32: started). Shows nothing: the caller decides what a failure means.
int StartExternalMessage(Shell& shell, EventLog& log, std::string_view text,
                         std::string_view program = kExternalMessageProgram);

}  // namespace vtsk
