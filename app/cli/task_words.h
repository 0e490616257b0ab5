#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/cli/arguments.h"
#include "app/cli/cli_result.h"
#include "store/schedule.h"

namespace vtsk::cli {

// A task in the words of the `add` options: (option name, value) pairs, a
// switch with the value "". Fed to BuildNewTask they give the task back
// (its number, last run and other bookkeeping aside). Options at their
// default are left out, except the description, type, rule, date and time.
std::vector<std::pair<std::string, std::string>> TaskAsOptions(const Schedule& task);

// The add options that hold texts, with the width of their field.
struct TextLimit {
  const char* option;
  int width;   // characters
};
std::vector<TextLimit> TextLimits();

// Refuses (exit 2) a text option longer than its field, naming the option
// and the limit: a text is never cut silently.
CliResult CheckTextLengths(const ParsedArgs& args);

}  // namespace vtsk::cli
