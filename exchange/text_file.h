#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/status.h"

namespace vtsk {

// Reading a text file for viewing (the key list, the event log). The file is
// only read, never changed.

inline constexpr int kViewedLineWidth = 255;  // characters kept of each line

// Reads the lines of `path` in file order, each ended by LF or CR LF and cut
// to kViewedLineWidth characters. kFileNotFound or kOther (with errno in
// detail()) when the file cannot be read.
Status ReadTextLines(const std::string& path, std::vector<std::string>* lines);

// The standard file-load box: "<name> File Load Error.  Error: <error>.",
// captioned "File Load Error".
MessageBoxRequest FileLoadError(const std::string& name, const std::string& error);

// "The file you've requested contains no text.", captioned "File Load Error".
MessageBoxRequest EmptyFileError();

}  // namespace vtsk
