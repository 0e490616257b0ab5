#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cli/cli_result.h"

namespace vtsk::cli {

// One option a command accepts. `name` is the long form without dashes
// ("date"); `short_name` an optional one-letter alias ('n' for -n).
struct OptionSpec {
  std::string_view name;
  char short_name = 0;
  std::string_view value_name;   // empty: a switch that takes no value
  std::string_view help;
  bool takes_value() const { return !value_name.empty(); }
};

// The arguments of one command after parsing: options by long name (each at
// most once) and the positional words in order.
class ParsedArgs {
 public:
  bool Has(std::string_view name) const;
  // The option's value; nullopt when it was not given (or is a switch).
  std::optional<std::string> Value(std::string_view name) const;
  const std::vector<std::string>& positionals() const { return positionals_; }
  // Every option given, in order: (long name, value; "" for a switch).
  const std::vector<std::pair<std::string, std::string>>& options() const { return options_; }

  void AddOption(std::string name, std::string value) {
    options_.emplace_back(std::move(name), std::move(value));
  }
  void AddPositional(std::string word) { positionals_.push_back(std::move(word)); }

 private:
  std::vector<std::pair<std::string, std::string>> options_;
  std::vector<std::string> positionals_;
};

// Parses `args` against `specs`: "--name value", "--name=value", "-n value",
// "--switch"; "--" ends the options; a lone "-" is a positional. Fails
// (exit 2) naming the argument: an unknown option, a missing value, a value
// given to a switch, an option given twice.
CliResult ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> specs,
                         ParsedArgs* out);

}  // namespace vtsk::cli
