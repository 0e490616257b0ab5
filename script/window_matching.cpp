#include "script/window_matching.h"

#include <type_traits>

#include "script/text_fields.h"
#include "store/case_fold.h"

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

// Element `i` of a folded title as a code point.
char32_t At(std::string_view folded, size_t i) { return static_cast<unsigned char>(folded[i]); }
char32_t At(std::u32string_view folded, size_t i) { return folded[i]; }

// `text`'s code points, case folded by the rule the store's keys use.
void FoldInto(std::string_view text, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) out.push_back(FoldCase(NextCodePoint(text, &i)));
}

}  // namespace

WindowPattern::WindowPattern(std::string_view pattern) {
  if (!pattern.empty() && pattern.front() == '~') pattern.remove_prefix(1);
  pattern = TrimRight(pattern);
  if (pattern.empty()) return;
  blank_ = false;
  FoldInto(pattern, exact_);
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
  // folding only changes A..Z among them, so folding the bytes gives the
  // same title as decoding does, without the decoding.
  std::string& ascii = ascii_title_;
  ascii.resize(title.size());
  unsigned char any_high = 0;
  for (size_t i = 0; i < title.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(title[i]);
    any_high |= c;
    ascii[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  }
  if (any_high < 0x80) return MatchesFolded(std::string_view(ascii));
  FoldInto(title, title_);
  return MatchesFolded(std::u32string_view(title_));
}

template <class FoldedTitle>
bool WindowPattern::MatchesFolded(FoldedTitle folded) const {
  size_t end = folded.size();
  while (end > 0 && At(folded, end - 1) == U' ') --end;
  if (end == exact_.size()) {
    size_t i = 0;
    while (i < end && At(folded, i) == exact_[i]) ++i;
    if (i == end) return true;
  }
  if (star_ == std::u32string::npos) return false;
  if (star_ > 0) {
    for (size_t i = 0; i < prefix_.size(); ++i) {
      const char32_t t = i < folded.size() ? At(folded, i) : U' ';
      if (t != prefix_[i]) return false;
    }
    return true;
  }
  if (needle_.empty()) return false;
  if constexpr (std::is_same_v<FoldedTitle, std::string_view>)
    return needle_is_ascii_ && folded.find(ascii_needle_) != std::string_view::npos;
  else
    return folded.find(needle_) != std::u32string_view::npos;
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
