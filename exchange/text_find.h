#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/dialogs.h"

namespace vtsk {

// Finding text in the lines of a viewed file (the key list, the event log).

inline constexpr int kFindWhatWidth = 20;  // characters of "Find What:"

struct FindOptions {
  std::string what;
  bool whole_word = false;  // "Match &Whole Word Only"
  bool match_case = false;  // "Match &Case"
  bool up = false;          // direction "Up"; "Down" otherwise
};

// Whether `line` contains the text. Without match_case both are compared in
// upper case. With whole_word an occurrence counts only with a blank (space
// or tab) or the line's start before it and a blank or the line's end after
// it, and every occurrence in the line is examined: "Run" is found in
// "Running Run". A blank `what` matches nothing.
bool LineMatches(std::string_view line, const FindOptions& options);

// Searches from the line after `current` (Down) or before it (Up); `current`
// is the highlighted line, or nullopt when none is (Down then starts at the
// first line, Up at the last). Passing the last line asks "The end of the
// viewed file was encountered.  Do you want to start again from the
// beginning?" ("End of File Error"), passing the first the matching
// beginning question ("Beginning of File Error"); Yes goes on from the other
// end, anything else stops. Once the search has come round to where it
// started without a match it stops with a "not found" note instead of asking
// again (a question that could be answered Yes for ever would never end).
// Returns the matching line, or nullopt.
std::optional<std::size_t> FindLine(std::span<const std::string> lines,
                                    std::optional<std::size_t> current,
                                    const FindOptions& options, Dialogs& dialogs);

// The note shown when no line holds the text: caption "Find".
MessageBoxRequest TextNotFound(const FindOptions& options);

}  // namespace vtsk
