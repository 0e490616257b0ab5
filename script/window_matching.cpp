#include "script/window_matching.h"

#include <type_traits>

#include "script/text_fields.h"

namespace vtsk {

void WindowList::Refresh(Windows& windows) {
  entries_.clear();
  for (WindowEntry& entry : windows.List()) {
    if (entry.title.empty()) continue;
    if (entry.title.size() > kWindowTitleWidth) entry.title = CutToWidth(entry.title, kWindowTitleWidth);
    entries_.push_back(std::move(entry));
  }
}

namespace {

// Element `i` of an upper-cased title as a code point.
char32_t At(std::string_view upper, size_t i) { return static_cast<unsigned char>(upper[i]); }
char32_t At(std::u32string_view upper, size_t i) { return upper[i]; }

}  // namespace

WindowPattern::WindowPattern(std::string_view pattern) {
  if (!pattern.empty() && pattern.front() == '~') pattern.remove_prefix(1);
  pattern = TrimRight(pattern);
  if (pattern.empty()) return;
  blank_ = false;
  exact_ = UpperText(DecodeUtf8(pattern));
  star_ = exact_.find(U'*');
  if (star_ == std::u32string::npos) return;
  prefix_ = exact_.substr(0, star_);
  if (star_ == 0) needle_ = exact_.substr(1);
  needle_is_ascii_ = true;
  for (char32_t c : needle_) {
    if (c >= 0x80) {
      needle_is_ascii_ = false;
      ascii_needle_.clear();
      break;
    }
    ascii_needle_.push_back(static_cast<char>(c));
  }
}

bool WindowPattern::Matches(std::string_view title) const {
  if (blank_) return false;
  // Most titles are plain ASCII. Their code points are their bytes and
  // UpperChar only changes a..z among them, so upper-casing the bytes gives
  // the same title as decoding does, without the decoding.
  std::string& ascii = ascii_title_;
  ascii.resize(title.size());
  unsigned char any_high = 0;
  for (size_t i = 0; i < title.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(title[i]);
    any_high |= c;
    ascii[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
  }
  if (any_high < 0x80) return MatchesUpper(std::string_view(ascii));
  std::u32string& upper = title_;
  DecodeUtf8Into(title, upper);
  for (char32_t& c : upper) c = UpperChar(c);
  return MatchesUpper(std::u32string_view(upper));
}

template <class UpperTitle>
bool WindowPattern::MatchesUpper(UpperTitle upper) const {
  size_t end = upper.size();
  while (end > 0 && At(upper, end - 1) == U' ') --end;
  if (end == exact_.size()) {
    size_t i = 0;
    while (i < end && At(upper, i) == exact_[i]) ++i;
    if (i == end) return true;
  }
  if (star_ == std::u32string::npos) return false;
  if (star_ > 0) {
    for (size_t i = 0; i < prefix_.size(); ++i) {
      const char32_t t = i < upper.size() ? At(upper, i) : U' ';
      if (t != prefix_[i]) return false;
    }
    return true;
  }
  if (needle_.empty()) return false;
  if constexpr (std::is_same_v<UpperTitle, std::string_view>)
    return needle_is_ascii_ && upper.find(ascii_needle_) != std::string_view::npos;
  else
    return upper.find(needle_) != std::u32string_view::npos;
}

WindowHandle FindWindowByPattern(Windows& windows, WindowList& list, std::string_view pattern) {
  list.Refresh(windows);
  const WindowPattern prepared(pattern);
  for (const WindowEntry& entry : list.entries())
    if (prepared.Matches(entry.title)) return entry.handle;
  return 0;
}

void FocusWindow(Windows& windows, WindowHandle window) { windows.Focus(window); }

}  // namespace vtsk
