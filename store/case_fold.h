#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace vtsk {

// The one rule by which texts are compared "ignoring case" everywhere: keys
// of the store, the relations' integrity checks and window title patterns.
// It is Unicode simple case folding (one code point to one code point, every
// plane), so "Büro" equals "BÜRO" and "ΣΟΦΊΑ" equals "σοφία"; ß stays ß.

// The folded form of one code point (most letters fold to their lower case).
char32_t FoldCase(char32_t c);

// Reads the code point at `*at` in UTF-8 `text` and moves `*at` past it. A
// byte that does not start a well-formed sequence reads as 0xDC00 + the byte
// (a code point no valid text holds), so malformed text equals only itself.
char32_t NextCodePoint(std::string_view text, std::size_t* at);

// Compares two UTF-8 texts by their folded code points: < 0, 0 or > 0.
// Among ASCII texts this is the order of SQLite's NOCASE.
int CompareFolded(std::string_view a, std::string_view b);
inline bool EqualFolded(std::string_view a, std::string_view b) {
  return CompareFolded(a, b) == 0;
}

// The folded text, UTF-8 (malformed bytes kept as they were).
std::string FoldText(std::string_view text);

// The SQLite collation that orders text columns by CompareFolded. Every
// connection to the store registers it before it touches a keyed text column.
inline constexpr const char* kFoldCollation = "VTSK_FOLD";
int RegisterFoldCollation(sqlite3* db);

}  // namespace vtsk
