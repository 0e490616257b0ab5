#pragma once

#include <cstddef>
#include <string>

namespace vtsk {

// Cuts `text` to at most `width` characters (UTF-8 code points), never
// inside a character. Bytes that are not valid UTF-8 count one each.
void CutToCharacters(std::string& text, std::size_t width);

// Removes trailing blanks, then cuts to `width` characters and removes the
// blanks the cut may have left at the end. Fixed-width text fields are held
// this way: trailing blanks carry no meaning.
void FitText(std::string& text, std::size_t width);

}  // namespace vtsk
