#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"

namespace vtsk {

// Titles longer than this are listed with their first 253 characters, and
// exact patterns are compared with that cut title.
inline constexpr int kWindowTitleWidth = 253;

// The open top-level windows, front first (WindowList). Each user keeps a
// list of its own and refreshes it right before reading it, so the runner,
// the monitor and the editor never see each other's half-built list.
class WindowList {
 public:
  // RefreshWindowList: replaces the entries with the windows the platform
  // lists now, titles cut to kWindowTitleWidth, untitled windows left out.
  void Refresh(Windows& windows);
  const std::vector<WindowEntry>& entries() const { return entries_; }

 private:
  std::vector<WindowEntry> entries_;
};

// A window title pattern prepared for matching. A leading "~" is dropped;
// trailing blanks do not count. Rules, in order, for each title:
// - exact: pattern and title equal, case ignored (by the store's one rule,
//   store/case_fold.h: every letter, not ASCII only);
// - prefix ("Untitled - *"): the characters before the first "*" equal the
//   title's first characters (a shorter title counts as blank-padded);
// - contains ("*Notepad"): the text after a leading "*" occurs anywhere in
//   the title; further "*" are ordinary characters. "*" alone matches nothing.
// A blank pattern matches nothing.
class WindowPattern {
 public:
  explicit WindowPattern(std::string_view pattern);
  bool Matches(std::string_view title) const;

 private:
  // The rules over a case-folded title: its ASCII bytes (std::string_view)
  // or its code points (std::u32string_view).
  template <class FoldedTitle>
  bool MatchesFolded(FoldedTitle folded) const;

  bool blank_ = true;
  std::u32string exact_;    // case-folded, without trailing blanks
  size_t star_ = std::u32string::npos;  // position of the first "*"
  std::u32string prefix_;   // before the "*", blanks kept, case-folded
  std::u32string needle_;   // after a leading "*", case-folded
  // needle_ as bytes when it is all ASCII; an ASCII title cannot hold any
  // other needle.
  bool needle_is_ascii_ = false;
  std::string ascii_needle_;
  // Scratch, so matching a list allocates once.
  mutable std::string ascii_title_;
  mutable std::u32string title_;
};

// FindWindowByPattern: refreshes `list` and returns the handle of the first
// (frontmost) window whose title matches `pattern`, or 0.
WindowHandle FindWindowByPattern(Windows& windows, WindowList& list, std::string_view pattern);

// FocusWindow: brings the window to the front, activates it and restores it.
void FocusWindow(Windows& windows, WindowHandle window);

// Handles up to 31 are not taken for real windows by the runner's checks.
inline constexpr WindowHandle kLowestRealWindow = 32;

}  // namespace vtsk
