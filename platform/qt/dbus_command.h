#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/status.h"

namespace vtsk {

using DBusArgument = std::variant<std::string, std::int32_t, std::int64_t, double, bool>;

struct DBusCommand {
  std::string interface;
  std::string method;
  std::vector<DBusArgument> arguments;
};

// Parses "interface.Method" or "interface.Method(arg, ...)". Arguments are
// "double-quoted" or 'single-quoted' strings (backslash escapes \" \' \\ \n
// \t), integers (int32, or int64 when larger), doubles (with a '.' or an
// exponent) and true/false in any case. The interface must be a valid D-Bus
// interface name (two or more dot-separated elements). A malformed command
// returns kOther with a text that says what is wrong and where.
Status ParseDBusCommand(std::string_view text, DBusCommand* command);

// Whether `path` is a D-Bus object path ("/", or "/a/b_c/d1").
bool ValidObjectPath(std::string_view path);

}  // namespace vtsk
