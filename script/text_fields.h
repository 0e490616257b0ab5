#pragma once

#include <string>
#include <string_view>

namespace vtsk {

// Text helpers for the fixed-width record texts the script engine handles.
// Widths count characters (UTF-8 code points), never bytes, and a cut never
// splits a character. Malformed UTF-8 bytes count as one character each.

// `text` without trailing blanks (spaces only).
std::string_view TrimRight(std::string_view text);

// The first `width` characters of `text` (all of it when shorter).
std::string CutToWidth(std::string_view text, int width);

// Number of characters (code points) in `text`.
int CharacterCount(std::string_view text);

// Decodes UTF-8 into code points; a malformed byte becomes that byte's value.
std::u32string DecodeUtf8(std::string_view text);
// The same into `out` (replacing its contents), reusing its storage.
void DecodeUtf8Into(std::string_view text, std::u32string& out);
std::string EncodeUtf8(std::u32string_view text);

// Upper case for comparisons "without regard to case": ASCII letters and the
// Latin-1 letters (à..þ); other characters are left as they are.
char32_t UpperChar(char32_t c);
std::u32string UpperText(std::u32string_view text);
std::string UpperAscii(std::string_view text);

}  // namespace vtsk
