#include "platform/linux/command_line.h"

namespace vtsk {

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line,
                                                         std::string* error) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // "" is a word of its own, so track it apart from word.empty()
  auto fail = [&](const char* text) -> std::optional<std::vector<std::string>> {
    if (error) *error = text;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else if (c == '\'') {
      std::size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) return fail("unterminated single quote");
      word.append(line.substr(i + 1, end - i - 1));
      in_word = true;
      i = end;
    } else if (c == '"') {
      in_word = true;
      bool closed = false;
      for (++i; i < line.size(); ++i) {
        char d = line[i];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i + 1 < line.size()) {
          char next = line[i + 1];
          if (next == '\\' || next == '"' || next == '$' || next == '`') {
            word += next;
            ++i;
            continue;
          }
          if (next == '\n') {
            ++i;
            continue;
          }
        }
        word += d;
      }
      if (!closed) return fail("unterminated double quote");
    } else if (c == '\\') {
      if (i + 1 >= line.size()) return fail("backslash at the end of the command line");
      ++i;
      // Backslash-newline joins two lines: no character, and no word by itself.
      if (line[i] != '\n') {
        word += line[i];
        in_word = true;
      }
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace vtsk
