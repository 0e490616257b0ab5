#pragma once

#include <cstddef>
#include <string>

namespace vtsk {

// Cuts `text` to at most `width` characters (UTF-8 code points), never
// inside a character. Every byte but a continuation byte (10xxxxxx) starts a
// character, so in text that is not UTF-8 a byte 0x80-0xBF counts with the
// character before it; the engine and the settings count widths the same way.
void CutToCharacters(std::string& text, std::size_t width);

// Removes trailing blanks, then cuts to `width` characters and removes the
// blanks the cut may have left at the end. Fixed-width text fields are held
// this way: trailing blanks carry no meaning.
void FitText(std::string& text, std::size_t width);

}  // namespace vtsk
