#pragma once

#include <string>

namespace vtsk::cli {

// Where the headless scheduler's started programs write their standard
// output and error, kept apart from the scheduler's own report so that no
// line of either is broken by the other: this file in the data folder,
// appended to. One that has grown past kProgramOutputLimit bytes is moved
// to kProgramOutputOld first, so the two together stay bounded.
inline constexpr char kProgramOutputFile[] = "VTSKOut.LOG";
inline constexpr char kProgramOutputOld[] = "VTSKOut.OLD";
inline constexpr long kProgramOutputLimit = 1L << 20;

// Opens (creates) the file in `folder` for appending, close-on-exec; the
// descriptor, or -1 with *error set.
int OpenProgramOutput(const std::string& folder, std::string* error);

}  // namespace vtsk::cli
