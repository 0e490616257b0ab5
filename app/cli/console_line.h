#pragma once

#include <cstdio>
#include <string>

namespace vtsk::cli {

// Writes one line of the headless scheduler's running report on `out`,
// prefixed with the local time of day ("14:05:09 "), and flushes it so that
// a pipe or a log file sees it at once.
void ConsoleLine(std::FILE* out, const std::string& text);

// The same with no line end: a question whose answer is typed after it.
void ConsolePrompt(std::FILE* out, const std::string& text);

}  // namespace vtsk::cli
