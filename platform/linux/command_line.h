#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vtsk {

// Splits a command line into words by POSIX shell quoting rules, without any
// expansion: blanks and tabs separate words; '...' is literal; "..." keeps
// blanks and honours backslash only before \ " $ ` and newline; a backslash
// outside quotes takes the next character literally. Nothing is ever handed
// to /bin/sh, so $HOME, *, ; and | are ordinary characters.
// nullopt (with `error` set) for an unterminated quote or a trailing
// backslash.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line,
                                                         std::string* error = nullptr);

}  // namespace vtsk
