#pragma once

#include <string>

#include "platform/dialogs.h"

class QWidget;

namespace vtsk {

class ReportPrinter;
class TextViewer;

inline constexpr const char* kKeyCodesFile = "KEYCODES.TXT";

// ViewScriptKeys: "List of Key Abbreviations", the lines of KEYCODES.TXT in
// `folder` ("" = the current folder) in a text viewer, shown and returned.
// A missing file is written afresh from the key names first (it is the
// program's own list, not the user's data). A file that cannot be read shows
// the file-load box, an empty one "The file you've requested contains no
// text."; both return nullptr.
TextViewer* ViewScriptKeys(const std::string& folder, Dialogs& dialogs, ReportPrinter& printer,
                           QWidget* parent = nullptr);

}  // namespace vtsk
