/*
 * Keeps fixed-width text in its stored form. FitText trims trailing blanks, cuts to a count of
 * characters with CutToCharacters, then trims again, because the cut can leave a blank at the new
 * end.
 */
#include "store/text_fit.h"

namespace vtsk {
namespace {

void TrimTrailingBlanks(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  text.resize(end);
}

}  // namespace

void CutToCharacters(std::string& text, std::size_t width) {
  if (text.size() <= width) return;  // fewer bytes than width: fewer characters too
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte: same character
    // Reached at the first byte of character width+1. For example, "abcd" with width 3 is cut at
    // index 3, giving "abc".
    if (characters == width) {
      text.resize(i);
      return;
    }
    ++characters;
  }
}

void FitText(std::string& text, std::size_t width) {
  TrimTrailingBlanks(text);
  CutToCharacters(text, width);
  TrimTrailingBlanks(text);
}

}  // namespace vtsk
