/*
 * Text helpers that count UTF-8 characters rather than bytes. A private decoder reads one code
 * point at a time and treats a bad lead byte, or a sequence that is cut short or broken, as a
 * one-byte character whose value is the byte itself. Cutting and counting step through the text
 * with that decoder, so a cut never splits a character. The decode functions build code-point
 * strings the same way, and the upper-casing helpers map ASCII and Latin-1 letters for comparisons
 * without regard to case.
 */
#include "script/text_fields.h"

#include "platform/utf8.h"

namespace vtsk {
namespace {

// Length of the UTF-8 sequence starting at `lead`, or 0 when `lead` cannot
// start one (then the byte counts as a character of its own).
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes one character at `pos`; sets `length` to the bytes it used.
char32_t DecodeAt(std::string_view text, size_t pos, size_t* length) {
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  const int n = SequenceLength(lead);
  // A continuation or invalid lead gives n 0, and ASCII gives 1. Those bytes, and a sequence that
  // would run past the end, count as a single byte.
  if (n <= 1 || pos + n > text.size()) {
    *length = 1;
    return lead;
  }
  // 0x7F >> n keeps the lead's payload bits. For lead 0xC3 (n 2) the mask 0x1F leaves 3, and
  // continuation 0xA9 then gives (3 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x7F >> n);
  for (int i = 1; i < n; ++i) {
    const unsigned char b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) {
      *length = 1;
      return lead;
    }
    c = (c << 6) | (b & 0x3F);
  }
  *length = n;
  return c;
}

}  // namespace

std::string_view TrimRight(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}

std::string CutToWidth(std::string_view text, int width) {
  // A byte count is never less than the character count, so text no longer in bytes than width is
  // returned without decoding. A negative width fails this test, and the loop below then returns
  // an empty string.
  if (width >= 0 && text.size() <= static_cast<size_t>(width)) return std::string(text);
  size_t pos = 0;
  for (int count = 0; pos < text.size() && count < width; ++count) {
    size_t length = 0;
    DecodeAt(text, pos, &length);
    pos += length;
  }
  return std::string(text.substr(0, pos));
}

int CharacterCount(std::string_view text) {
  int count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) {
    size_t length = 0;
    DecodeAt(text, pos, &length);
    pos += length;
  }
  return count;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  DecodeUtf8Into(text, out);
  return out;
}

void DecodeUtf8Into(std::string_view text, std::u32string& out) {
  out.clear();
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    // ASCII bytes skip the decoder, which would give the same value.
    if (byte < 0x80) {
      out.push_back(byte);
      ++pos;
      continue;
    }
    size_t length = 0;
    out.push_back(DecodeAt(text, pos, &length));
    pos += length;
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(c, out);
  return out;
}

char32_t UpperChar(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // Subtracting 0x20 maps Latin-1 small letters to their capitals, so 0xE9 becomes 0xC9.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1, not ÷
  return c;
}

std::u32string UpperText(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) c = UpperChar(c);
  return out;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  return out;
}

}  // namespace vtsk
