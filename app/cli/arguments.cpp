/*
 * Turns a command's argument words into a ParsedArgs by matching each dashed word against the
 * given option specs. Has and Value scan the recorded options by long name, so an option is found
 * under its long name whichever form was typed. ParseArguments checks Has on the ParsedArgs it is
 * filling to refuse repeats. It stops at the first problem, leaving whatever it had already added
 * in out.
 */
#include "app/cli/arguments.h"

namespace vtsk::cli {

bool ParsedArgs::Has(std::string_view name) const {
  for (const auto& [n, v] : options_) {
    if (n == name) return true;
  }
  return false;
}

std::optional<std::string> ParsedArgs::Value(std::string_view name) const {
  for (const auto& [n, v] : options_) {
    if (n == name) return v;
  }
  return std::nullopt;
}

CliResult ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> specs,
                         ParsedArgs* out) {
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word shorter than two characters (such as a lone "-") or one not starting with a dash is
    // positional, as is every word after "--".
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      out->AddPositional(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const OptionSpec* spec = nullptr;
    std::optional<std::string> inline_value;
    std::string shown = arg;
    if (arg[1] == '-') {
      std::string name = arg.substr(2);
      // "--count=5" splits into name "count" and inline value "5", and error messages then show
      // "--count" without the value.
      if (const auto eq = name.find('='); eq != std::string::npos) {
        inline_value = name.substr(eq + 1);
        name.resize(eq);
        shown = "--" + name;
      }
      for (const OptionSpec& s : specs) {
        // There is no break, so if two specs share a name the last one wins.
        if (s.name == name) spec = &s;
      }
    } else if (arg.size() == 2) {
      for (const OptionSpec& s : specs) {
        if (s.short_name != 0 && s.short_name == arg[1]) spec = &s;
      }
    }
    if (spec == nullptr) {
      return CliResult::BadInput("unknown option " + shown);
    }
    const std::string name(spec->name);
    // The check goes by long name, so "-n 3 --count 4" is refused as given twice.
    if (out->Has(name)) return CliResult::BadInput("option " + shown + " given twice");
    if (!spec->takes_value()) {
      if (inline_value) return CliResult::BadInput("option " + shown + " takes no value");
      out->AddOption(name, "");
      continue;
    }
    if (inline_value) {
      out->AddOption(name, *inline_value);
      continue;
    }
    if (i + 1 >= args.size()) {
      return CliResult::BadInput("option " + shown + " needs a value (" +
                                 std::string(spec->value_name) + ")");
    }
    // The next word is taken as the value even when it starts with a dash.
    out->AddOption(name, args[++i]);
  }
  return CliResult::Ok();
}

}  // namespace vtsk::cli
