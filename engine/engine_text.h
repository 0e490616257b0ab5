#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "store/text_fit.h"

// Small text rules of the engine's fields: trailing blanks are not
// significant, kinds compare as exact text, widths count UTF-8 characters.
namespace vtsk::engine_text {

inline std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

inline std::string_view Trim(std::string_view text) {
  text = TrimRight(text);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

inline bool Is(std::string_view field, std::string_view kind) {
  return TrimRight(field) == kind;
}

inline std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The first `width` characters of `text`; never cuts inside a UTF-8
// character, and counts characters exactly as the store cuts its fields.
inline std::string CutChars(std::string_view text, int width) {
  std::string out(text);
  CutToCharacters(out, static_cast<std::size_t>(std::max(width, 0)));
  return out;
}

// The characters of `text` from character position `first` (0-based) on.
inline std::string_view FromChar(std::string_view text, int first) {
  return text.substr(std::min(CutChars(text, first).size(), text.size()));
}

}  // namespace vtsk::engine_text
