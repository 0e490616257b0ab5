#include "script/window_matching.h"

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
}

bool WindowPattern::Matches(std::string_view title) const {
  if (blank_) return false;
  std::u32string& upper = title_;
  DecodeUtf8Into(title, upper);
  for (char32_t& c : upper) c = UpperChar(c);
  size_t end = upper.size();
  while (end > 0 && upper[end - 1] == U' ') --end;
  if (std::u32string_view(upper).substr(0, end) == exact_) return true;
  if (star_ == std::u32string::npos) return false;
  if (star_ > 0) {
    for (size_t i = 0; i < prefix_.size(); ++i) {
      const char32_t t = i < upper.size() ? upper[i] : U' ';
      if (t != prefix_[i]) return false;
    }
    return true;
  }
  return !needle_.empty() && upper.find(needle_) != std::u32string::npos;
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
