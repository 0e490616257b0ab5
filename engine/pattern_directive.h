#pragma once

#include <cstddef>
#include <string_view>

namespace vtsk {

// One piece of a strftime-style pattern (the form in which the locale gives
// its date and time formats): a literal character, or a directive with its
// flags.
struct PatternElement {
  char conversion = 0;     // 0: literal
  char literal = 0;
  bool no_pad = false;     // "-"
  bool space_pad = false;  // "_"
  bool upper = false;      // "^"
};

// Reads the flags of the directive whose '%' is at pattern[i] into `e` and
// sets e->conversion to its conversion character. Returns that character's
// index, or pattern.size() when the pattern ends first. The flags "0", "#",
// "E" and "O" change nothing the pictures show and are skipped.
inline std::size_t ReadDirective(std::string_view pattern, std::size_t i, PatternElement* e) {
  for (++i; i < pattern.size(); ++i) {
    const char f = pattern[i];
    if (f == '-')
      e->no_pad = true;
    else if (f == '_')
      e->space_pad = true;
    else if (f == '^')
      e->upper = true;
    else if (f != '0' && f != '#' && f != 'E' && f != 'O')
      break;
  }
  if (i < pattern.size()) e->conversion = pattern[i];
  return i;
}

}  // namespace vtsk
